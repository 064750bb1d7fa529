#pragma once
/// Registers the obstacle component types under their class names (templates name them): GameMoveItem,
/// GameProtuberanceItem, UpAndDownAnima, GameRotateViewr, GameRotateItem, GamePendulum, Swingbridge,
/// ceilingfan, Rotatingcircle, disciplesofConfucius, Pianokeys, rings, Liftingring, Floor, GameSeesawItem,
/// FalldownRock, GameCreateBall, GameDestroyBall, GameGridHide, AddForceToDoor, AddForceToItem, FengsIteam,
/// ROtate. Safe to call more than once.
void RegisterObstacleComponents();
