#pragma once
// The demo data set. Its users, their options and divisions are fixed here; their access and
// verify codes come only from the settings (file or environment), never from this code:
//
//   key                        user               what else
//   clinician.access/.verify   KESTRO,CLINICIAN   signs on silently from 127.0.0.1 unless
//                                                 clinician.auto-signon = 0
//   newcode.access/.verify     KESTRO,NEWCODE     must change the verify code at sign-on
//   divisions.access/.verify   KESTRO,DIVISIONS   two divisions (MAIN CLINIC 500, EAST WING 501)
//   locked.access/.verify      KESTRO,LOCKED      disabled: sign-on refused
//
// Each USER.message = "line|line" adds sign-on message lines; "intro" (lines split at "|")
// replaces the introduction text. A user without codes is created but cannot sign on with codes.

#include <string>

#include "kestro/server/Settings.h"
#include "kestro/server/UserStore.h"

namespace kestro {

// Returns false (with the reason) for an unknown seed name.
bool ApplySeed(const std::string& name, const Settings& settings, UserStore& store,
               std::string& error);

}  // namespace kestro
