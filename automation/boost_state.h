#pragma once
// The start boost's state without its worker or window: the switch, whether a boost may fire, who
// drives the up arrow (the keyboard hook's question), whether a boost holds the up arrow, and the
// one re-press that WM_RUN_ADD_REPRESS allows. The worker, the main window's timers and messages and
// the tool's end hand it their events and do what each answer asks. The worker's thread, the main
// window's and the hook's share it, so each field is atomic.
#include <atomic>

// Off: the switch is off. Armed: a boost fires at the next start marks. Boosting: a boost holds
// the up arrow until kBoostEndTimer ends it. Racing: the user drives the up arrow until the re-arm
// poll sees the teal mark.
enum class BoostPhase { kOff, kArmed, kBoosting, kRacing };

// The phase as the player reads it: "关闭", "待命", "加速中" or "比赛中".
const char* BoostPhaseName(BoostPhase phase);

// What the caller does after an event, in this order.
struct BoostActions {
  bool pressUp = false;    // a fresh press of the up arrow that stays held
  bool releaseUp = false;  // the up arrow's key-up
  bool startEndTimer = false;
  bool stopEndTimer = false;
  bool startRearmPoll = false;
  bool stopRearmPoll = false;
  bool operator==(const BoostActions&) const = default;
};

class BoostState {
 public:
  // The start-boost switch: the program drives the up arrow while it is on.
  BoostActions SetSwitch(bool on);
  // A worker pass with the switch on and the game in front, with whether the three start marks
  // show: one boost per arming.
  BoostActions OnStartMarks(bool allLit);
  // A worker pass with the switch off: the user drives the up arrow.
  void OnPassWithoutBoost();
  // kBoostEndTimer: the boost ends, the race goes on with the user's up arrow.
  BoostActions OnBoostEnd();
  // kRearmPollTimer, with whether the teal mark shows: the mark ends the poll and arms again while
  // the switch is on.
  BoostActions OnRearmPoll(bool tealMark);
  // WM_RUN_ADD_REPRESS: one re-press in the life of the process.
  BoostActions OnRePress();
  // The tool ends: an up arrow that a boost still holds is released.
  BoostActions OnToolEnd();

  bool SwitchOn() const { return m_bRunAdd != 0; }
  // A boost may fire (m_bRunKeyFlag).
  bool MayFire() const { return m_bRunKeyFlag != 0; }
  // A boost may fire and the program drives the up arrow: the worker looks for the marks sooner.
  bool Armed() const { return m_bRunKeyFlag != 0 && m_bKBOperate != 0; }
  // Non-zero while the program, not the user, drives the up arrow: the keyboard hook then holds
  // the user's up-arrow events back from the game and lets the program's through.
  int KbOperate() const { return m_bKBOperate; }
  bool UpHeld() const { return m_bUpHeld != 0; }
  BoostPhase Phase() const;

 private:
  std::atomic<int> m_bRunAdd{0};
  std::atomic<int> m_bRunKeyFlag{1};
  // Set at process start: the program drives the up arrow until the switch is applied.
  std::atomic<int> m_bKBOperate{1};
  std::atomic<int> m_bUpHeld{0};
  std::atomic<int> m_bRePressPending{1};
};
