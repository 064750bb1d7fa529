/*
 * Enters the obstacle component types into the engine's registry, each under a string name. Every
 * entry goes through one helper that looks the name up first, so a repeated call leaves the
 * earlier entries alone.
 */
#include "game/obstacles/RegisterObstacleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/obstacles/AddForceToDoor.h"
#include "game/obstacles/AddForceToItem.h"
#include "game/obstacles/FalldownRock.h"
#include "game/obstacles/FengsIteam.h"
#include "game/obstacles/Floor.h"
#include "game/obstacles/GameCreateBall.h"
#include "game/obstacles/GameDestroyBall.h"
#include "game/obstacles/GameGridHide.h"
#include "game/obstacles/GameMoveItem.h"
#include "game/obstacles/GamePendulum.h"
#include "game/obstacles/GameProtuberanceItem.h"
#include "game/obstacles/GameRotateItem.h"
#include "game/obstacles/GameRotateViewr.h"
#include "game/obstacles/GameSeesawItem.h"
#include "game/obstacles/Liftingring.h"
#include "game/obstacles/Pianokeys.h"
#include "game/obstacles/ROtate.h"
#include "game/obstacles/Rotatingcircle.h"
#include "game/obstacles/Swingbridge.h"
#include "game/obstacles/UpAndDownAnima.h"
#include "game/obstacles/ceilingfan.h"
#include "game/obstacles/disciplesofConfucius.h"
#include "game/obstacles/rings.h"

namespace {
template <class T>
void Add(const char* name) {
  // Only the name is compared: if it is already taken, even by another type, the first entry stays
  // and T is not registered.
  if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

void RegisterObstacleComponents() {
  // The class and its string are written separately and nothing checks that they agree. Templates
  // refer to the string, so renaming a class must not change it unless the templates change too. A
  // new obstacle needs its header included above and a line here.
  Add<GameMoveItem>("GameMoveItem");
  Add<GameProtuberanceItem>("GameProtuberanceItem");
  Add<UpAndDownAnima>("UpAndDownAnima");
  Add<GameRotateViewr>("GameRotateViewr");
  Add<GameRotateItem>("GameRotateItem");
  Add<GamePendulum>("GamePendulum");
  Add<Swingbridge>("Swingbridge");
  Add<ceilingfan>("ceilingfan");
  Add<Rotatingcircle>("Rotatingcircle");
  Add<disciplesofConfucius>("disciplesofConfucius");
  Add<Pianokeys>("Pianokeys");
  Add<rings>("rings");
  Add<Liftingring>("Liftingring");
  Add<Floor>("Floor");
  Add<GameSeesawItem>("GameSeesawItem");
  Add<FalldownRock>("FalldownRock");
  Add<GameCreateBall>("GameCreateBall");
  Add<GameDestroyBall>("GameDestroyBall");
  Add<GameGridHide>("GameGridHide");
  Add<AddForceToDoor>("AddForceToDoor");
  Add<AddForceToItem>("AddForceToItem");
  Add<FengsIteam>("FengsIteam");
  Add<ROtate>("ROtate");
}
