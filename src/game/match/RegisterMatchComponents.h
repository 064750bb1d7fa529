#pragma once
/// Registers the component types of the match layer (the scene root, the goal, the memory-round sequencer,
/// the loading screen, the HUD and their items) so scenes, levels and windows can name them. Idempotent.
void RegisterMatchComponents();
