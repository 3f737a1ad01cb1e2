#pragma once
// The table-driven payload coder: FastPayloadWriter packs, FastDecoder and
// DecodePayloadFast unpack. Both produce exactly the bits, the reads and the
// writes of the literal reference routines, only much faster.
#include "core/fast_decoder.h"
#include "core/fast_encoder.h"
