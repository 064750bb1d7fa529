#pragma once
/// Registers the race AI's component types under their class names (templates and GameRoot name them):
/// GameAiFool, AiTriggerBase, AiTrigger, AiTriggerExitJump, AiTriggerWood, AiTriggerLadder, LanGanTrigger.
/// Safe to call more than once.
void RegisterAiComponents();
