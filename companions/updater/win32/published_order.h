#pragma once
// The order the tool published for its updater under "NexoUpdateSoftMapping".
#include <optional>

#include "base/update_record.h"

constexpr const char* kUpdateMappingName = "NexoUpdateSoftMapping";

// The record as the tool published it; nothing when no tool published one.
std::optional<UpdateSoftRecord> ReadPublishedOrder();
