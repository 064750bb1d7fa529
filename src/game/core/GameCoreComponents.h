#pragma once
/// Registers the component types of the game's core layer (windows and widgets use them in templates).
void RegisterGameCoreComponents();
