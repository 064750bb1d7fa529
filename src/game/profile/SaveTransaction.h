#pragma once
// SaveTransaction: one player-visible change of the saved profile (a round's end, a spend, a claim, a login
// day...) as one commit of the save store. Every write made while it is open reaches the file together when
// the outermost open SaveTransaction ends; a kill before that leaves the profile as it was before the change,
// never half of it. Scopes opened inside another join it, so the profile model opens one around each of its
// own operations and callers that combine several open one around the lot.
#include "engine/storage/KeyValueStore.h"

class SaveTransaction {
 public:
  SaveTransaction();
  SaveTransaction(const SaveTransaction&) = delete;
  SaveTransaction& operator=(const SaveTransaction&) = delete;

 private:
  engine::KeyValueStore::Transaction scope_;
};
