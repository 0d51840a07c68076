// The backend library's services as one table, for a backend built as a
// module (the Wayland one): the program hands the table over as it loads
// the module (module/module.h), and the module calls through it, so that a
// process holds one event policy, one close-signal pipe and one set of
// failure texts, and the module needs nothing from the program's symbols.
// Each member is the service of the same name, declared in the header
// above it. Linux only.
#pragma once

#include "toolkit/backend/answer_watch.h"
#include "toolkit/backend/close_signals.h"
#include "toolkit/backend/connection_state.h"
#include "toolkit/backend/context_start.h"
#include "toolkit/backend/driver_crash.h"
#include "toolkit/backend/failure_report.h"
#include "toolkit/backend/resource_shortage.h"
#include "toolkit/backend/window_events.h"

struct BackendServices {
    // window_events.h
    decltype(&::BeginWindowEvents) BeginWindowEvents;
    decltype(&::NoteSize) NoteSize;
    decltype(&::NoteDrawableLimit) NoteDrawableLimit;
    decltype(&::NotedDrawableLimit) NotedDrawableLimit;
    decltype(&::NoteDamage) NoteDamage;
    decltype(&::NoteCloseRequest) NoteCloseRequest;
    decltype(&::NoteEscape) NoteEscape;
    decltype(&::CloseRequested) CloseRequested;
    decltype(&::SettleWindowEvents) SettleWindowEvents;
    decltype(&::EndWindowEvents) EndWindowEvents;
    // failure_report.h
    decltype(&::ProgramTitle) ProgramTitle;
    decltype(&::GiveUpOpening) GiveUpOpening;
    const char *kNoSurface, *kNoContext, *kNoWindow, *kCheckGlDrivers;
    // resource_shortage.h
    decltype(&::ReportNoConnection) ReportNoConnection;
    decltype(&::GiveUpInDriver) GiveUpInDriver;
    // driver_crash.h
    decltype(&::WatchForDriverCrash) WatchForDriverCrash;
    decltype(&::StopWatchingForDriverCrash) StopWatchingForDriverCrash;
    decltype(&::WatchDisplayConnection) WatchDisplayConnection;
    // answer_watch.h
    decltype(&::AwaitFirstAnswer) AwaitFirstAnswer;
    decltype(&::StopAwaitingAnswer) StopAwaitingAnswer;
    // connection_state.h
    decltype(&::ConnectionHungUp) ConnectionHungUp;
    // context_start.h
    decltype(&::SetInitialContextState) SetInitialContextState;
    decltype(&::PresentContextFrame) PresentContextFrame;
    decltype(&::ReadDrawableLimit) ReadDrawableLimit;
    // close_signals.h
    decltype(&::CatchCloseSignals) CatchCloseSignals;
    decltype(&::AwaitConnectionOrCloseSignal) AwaitConnectionOrCloseSignal;
    decltype(&::ReleaseCloseSignals) ReleaseCloseSignals;
    decltype(&::NoteFirstFrameOwed) NoteFirstFrameOwed;
    decltype(&::NoteFirstFrameFinished) NoteFirstFrameFinished;
};

// The table of this process's services (backend_services.cpp).
extern const BackendServices backendServices;
