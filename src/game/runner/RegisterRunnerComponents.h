#pragma once
/// Registers the runner subsystem's component types under their class names (templates name them):
/// GameRoleContorll, GameRoleAnimation, GameRoleHideTime, GameControlUi, GameRotateCameraUi, GameRoleDraw,
/// GameCameraFollow, GameEffectCamera, GameRoleShowCamera, GameMoveFloorEffect, GameReduceSpeedEffect,
/// GameAddEffect, GameJoin, GameRelifePoint, GameRelifeWall. Safe to call more than once.
void RegisterRunnerComponents();
