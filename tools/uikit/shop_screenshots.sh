#!/bin/bash
# Takes the shop windows' screenshots through the real window under xvfb: tools/uikit/shop_screenshots.sh TAG WIDTH HEIGHT LANGUAGE
# (e.g. 16x9-en 1920 1080 2, 4x3-zh 1440 1080 0), from the repository root, after a release build. OUT= picks the folder.
# $1 = tag (e.g. 16x9-en), $2 = width, $3 = height, $4 = lang index
tag=$1; w=$2; h=$3; lang=$4; out=${OUT:-docs/screenshots/shop}
cat > /tmp/shot-$tag.qvs <<EOS
pref-set GetNewRolePlayKey int 1
pref-set FristOpen int 1
pref-set RoleLevelKey int 3
pref-set CoinKey int 2480
pref-set GemKey int 160
pref-set GameLanguageKey int $lang
pref-set HadSkinKey1000002 int 1
pref-set HadSkinKey1000001002 int 1
wait 4
click LoginWindow/background/startRoot
wait 3
screenshot $out/foster-first-$tag.png
wait 0.3
click FosterWindow/background/props/Speed
wait 1
screenshot $out/foster-first-detail-$tag.png
wait 0.3
click FosterWindow/content/back/coinAdd
wait 2.5
screenshot $out/foster-after-$tag.png
wait 0.3
click GameUiMenu/manager/3
wait 6
screenshot $out/main-menu-$tag.png
wait 0.3
click GameUiMenu/manager/1
wait 1
screenshot $out/store-main-$tag.png
wait 0.3
click StoreWindow/background/mainRoot/buySkin
wait 1
screenshot $out/store-skins-$tag.png
wait 0.3
click StoreWindow/background/mainRoot/buyRole
wait 1
screenshot $out/store-roles-$tag.png
wait 0.3
click StoreWindow/background/roleRoot/Viewport/Content/2000001001
wait 1
screenshot $out/store-detail-$tag.png
wait 0.3
click GameUiMenu/manager/2
wait 1
screenshot $out/wardrobe-roles-$tag.png
wait 0.3
click SkinWindow/background/toggles/type
wait 1
screenshot $out/wardrobe-skins-$tag.png
wait 0.3
click SkinWindow/background/toggles/color
wait 1
screenshot $out/wardrobe-colours-$tag.png
wait 0.3
click GameUiMenu/manager/3
wait 1
open TryUseWindow
wait 1.5
screenshot $out/tryout-$tag.png
wait 0.3
quit
EOS
xvfb-run -a -s "-screen 0 ${w}x${h}x24" build/release/src/app/quorvale --width $w --height $h --data-dir /tmp/shotdata-$tag --fresh-data --script /tmp/shot-$tag.qvs 2>&1 | grep -v '^\[info\]\|ALSA' | tail -3
