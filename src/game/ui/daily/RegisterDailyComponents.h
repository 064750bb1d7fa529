#pragma once
/// Registers the daily-economy windows and their parts with the component registry.
void RegisterDailyComponents();
