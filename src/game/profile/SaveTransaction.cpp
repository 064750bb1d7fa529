/*
 * Opens a transaction on the default store, held until destruction.
 */
#include "game/profile/SaveTransaction.h"

SaveTransaction::SaveTransaction() : scope_(engine::KeyValueStore::Default()) {}
