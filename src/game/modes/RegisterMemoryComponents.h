#pragma once
/// Registers the memory rounds' components (SpecialLevelChild, SpecialLevelTv, SpecialAi), their `round`
/// lines and the autopilot of the floor rounds. Safe to call more than once.
void RegisterMemoryComponents();
