#pragma once

#include "prompt/prompt.h"

#include <QString>

#include <functional>
#include <vector>

// Runs every print once (twice where its question splits it) on the example kitchen of the
// current database, as its window would hand it the kitchen's documents. After each run
// `record` is called with the registered print's name and a label of the run; `answers` are
// the answers the next run's questions get (Yes when none is queued).
void RunPrintSamples(const std::function<void(const QString& print, const QString& label)>& record,
                     std::vector<prompt::Answer>& answers);
