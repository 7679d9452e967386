#pragma once

// The plan-menu editing lock: the per-user setting "zapretPlM" of section "User" (default
// "0"), written by the settings window as "0" or "1". The one reader and writer of it.
namespace planmenu {

// The lock as the plan-menu's commands read it: on when the stored text equals 1 as a
// number, and also when it is not a number.
bool PlanMenuEditLocked();
// The test a click on the tablet makes: the stored text's value is not 0 (a text that is no
// number reads as 0).
bool PlanMenuLockSettingNotZero();
void SetPlanMenuEditLock(bool locked);
// The refusal every editing command shows while the lock is on.
void ShowEditForbidden();

} // namespace planmenu
