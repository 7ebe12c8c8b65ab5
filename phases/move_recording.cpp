/*
 * Gathers a nation's moves in one buffer and copies them to its own list when it has finished.
 * MoveCountCurrent must follow the buffer's length: StartRecording zeroes both, and appending or
 * dropping a record changes both.
 */
#include "phases/move_recording.h"

#include "core/state/game_state.h"
#include "core/state/territory.h"
#include "phases/phase_state.h"

bool RecordingMoves() { return (Options.flags & kOptPbem) != 0; }

void StartRecording() {
    // The counts of all nations go to 0 here, while their lists keep their old contents.
    for (int16_t& c : MoveCount) c = 0;
    MoveLists[kRecordingBuffer].clear();
    MoveLists[kRecordingBuffer].reserve(kMoveRecordLimit);
    MoveCountCurrent = 0;
}

bool RecordingFull() { return MoveCountCurrent >= kMoveRecordLimit; }

bool AppendMoveRecord(const MoveRecord& r) {
    if (RecordingFull()) return false;
    MoveLists[kRecordingBuffer].push_back(r);
    ++MoveCountCurrent;
    return true;
}

void DropLastMoveRecord() {
    if (MoveCountCurrent <= 0) return;
    --MoveCountCurrent;
    if (!MoveLists[kRecordingBuffer].empty()) MoveLists[kRecordingBuffer].pop_back();
}

void StoreRecording(int n) {
    if (n < 1 || n > kLastPlayableNation) return;
    std::vector<MoveRecord>& buffer = MoveLists[kRecordingBuffer];
    // MoveCountCurrent decides the length: records beyond it are cut off before the copy.
    buffer.resize(static_cast<size_t>(MoveCountCurrent));
    MoveLists[n] = buffer;
    MoveCount[n] = MoveCountCurrent;
    Options.flags |= kOptMovesRecorded;
}

MoveRecord PanelActionRecord(int panel_area, int kind, int count, int coast, int slot) {
    MoveRecord r{};
    r.source = static_cast<uint8_t>(panel_area);
    r.source_colour = static_cast<uint8_t>(coast);
    r.source_left = static_cast<int8_t>(slot);
    r.kind = static_cast<uint8_t>(kind);
    r.count = static_cast<int8_t>(count);
    return r;
}
