/*
 * The run state is a single process-wide word of bits. RunStateScope records only the bits it
 * newly set and clears just those when it is destroyed.
 */
#include "app/run_state.h"

namespace {

DWORD RunState = 0;

}  // namespace

bool RunStateHas(DWORD bits) { return (RunState & bits) != 0; }
void SetRunState(DWORD bits) { RunState |= bits; }
void ClearRunState(DWORD bits) { RunState &= ~bits; }
void ResetRunState() { RunState = 0; }

RunStateScope::RunStateScope(DWORD bits) : added_(bits & ~RunState) { RunState |= added_; }
RunStateScope::~RunStateScope() { RunState &= ~added_; }
