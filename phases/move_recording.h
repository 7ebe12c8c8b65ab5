// The recording of a nation's moves in a play-by-email game: the recording buffer (MoveLists
// entry 12) while the nation moves, then that nation's own list.
#pragma once

#include "core/state/records.h"

constexpr int kRecordingBuffer = kMoveNations - 1;

// Kinds of MoveRecord.
enum MoveKind : uint8_t {
    kMoveLandStep = 1,
    kMoveShipStep = 2,
    kMoveEmbark = 3,
    kMoveDisembark = 4,
    kMoveDisembarkAll = 5,
    kMoveSecondLandStep = 6,
    kMoveEmbarkSecondCoast = 7,
    kMoveDisembarkSecondCoast = 8,
    kMoveDisembarkAllSecondCoast = 9,
};

bool RecordingMoves();  // a play-by-email game: the moves of the nation are recorded
// Every count emptied and a new, empty buffer.
void StartRecording();
// True when the buffer can take no further record.
bool RecordingFull();
inline constexpr const char* kRecordingFullMessage = "No further move of this nation can be recorded.";
// Appends a record; false, changing nothing, when the buffer is full.
bool AppendMoveRecord(const MoveRecord& r);
void DropLastMoveRecord();
// The buffer becomes nation n's list and the lists are marked for saving.
void StoreRecording(int n);

// A panel action's record: the position shown, its kind and count, and what the replay needs to
// act on the same ship: the coast the panel showed and the slot selected at the ship's position.
MoveRecord PanelActionRecord(int panel_area, int kind, int count, int coast, int slot);
