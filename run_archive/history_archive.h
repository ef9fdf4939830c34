#pragma once
// The window's history and run archives: the history written as an archive ("Save run…"),
// and an archive taken on as the history of its last pass (an archive opened).

#include <string>

#include "history/scene_history.h"
#include "model/scene_record.h"
#include "run_archive/run_archive.h"

// The history as a closed run archive: its start (the scene record of position 0, with the
// gap bytes of gaps), every checkpoint it holds and one of its last position, and the
// settings changes between them. Every position reads back as the history gives it.
std::string HistoryArchiveBytes(SceneHistory& history, const SceneSession& gaps);

// The archive's checkpoints and settings as the history, at the archive's last pass. A
// checkpoint whose step count does not follow from the one before holds a state no pass
// made (an edit between passes the window saved): the history never gives it up.
void RestoreHistory(RunArchive& archive, SceneHistory& history);
