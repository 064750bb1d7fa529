#pragma once
// Registers the shop's windows and items and the menu scene's decorating runners with the component
// registry, and hands the try-out window to the round starts (TryUseOffer).
void RegisterShopComponents();
