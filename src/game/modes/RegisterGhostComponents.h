#pragma once
// Registers the ghost-chase components by their type names and installs the HUD's jump button for the
// ghost-mode controller.
void RegisterGhostComponents();
