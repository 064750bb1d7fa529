#pragma once
/// Registers the hive-fall rounds' components (BeeLevelRoot, BeeLevelCold, BeeAi), their `round` lines and
/// the autopilot of the floor rounds. Safe to call more than once.
void RegisterHiveComponents();
