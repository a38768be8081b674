// The handbook's topics beside the codes and keywords: the timetable check.
#include <algorithm>

#include "handbook/voci.h"

namespace {

// Each topic is found by its nome alone; titolo, documento and the sections are text for the
// printed entry and the generated document, in the order given here. Each element of paragrafi is
// one paragraph: adjacent string literals with no comma between them are joined by the compiler
// into one string, so the commas between the quoted runs are what split the text into paragraphs.
// The text cites error 22, which has its own entry in voci_codici.cpp, and the stazione keyword
// entry in voci_chiavi.cpp points back here, so the three must agree when the rules change.
const voce_argomento argomenti[] = {
    {"timetable",
     "the station times held against what the line allows",
     "timetable.md",
     {
         {"What is checked",
          {"A station row's time (hours, minutes, seconds: `orario`, the time of day in seconds) is what the player "
           "is measured against; 00:00:00 means the station has no time. Each two stations with times that follow "
           "each other in the order of the station rows make a leg (the rows stand in line order, as error 22 "
           "requires), and so do the clock row's start and the first timed station: that leg runs from the first "
           "station, where the train starts.",
           "A leg's scheduled time is the later time minus the earlier, modulo a day, so that a run past midnight is "
           "read as one run (23:58:00 to 00:04:00 is 6 minutes). When that comes to more than 12 hours, the later "
           "time is taken to lie before the earlier one, and is named so."}},
         {"The least running time",
          {"The least time a leg can take is the train at every metre at the highest speed allowed there, losing no "
           "time to accelerate, brake or stand. Cell i covers the metres 50 x i to 50 x i + 50; its limit is its "
           "line speed (a speed row's value, stored in steps of 5 km/h), lowered to a slowdown's speed over the "
           "cells from the slowdown's start cell to its end cell, both included, where that speed is lower. A "
           "station stands at its row's position, and the metres of the leg are summed cell by cell, parts of "
           "cells included, then rounded up to a whole second.",
           "A leg whose scheduled time is at or above the least time is kept. One whose scheduled time is shorter "
           "cannot be kept by any train, however it is driven."}},
         {"What it cannot know",
          {"Boards and signals are not counted: the format does not fix what they ask of the train. Nor is the "
           "simulator's own train: its acceleration and braking, the time it stands at a station, its driver. The "
           "least time is a bound that no train can beat, not a forecast of the run: a leg that passes may still be "
           "hard to keep, but a leg that fails cannot be kept at all.",
           "A cell whose line speed is 0 has no known limit: its metres are left out of the sum, so that the time "
           "stays a bound, and the warning and the table say how many metres had no limit. The slowdowns are read "
           "from the cells as `scenario decompile` reads them back: each start paired with an end cell that holds "
           "the same values, the first after it, else one before it (a negative length) or its warning where the "
           "end fell there. A slowdown whose speed is 0 or less, whose end cell comes before its start cell, or "
           "whose start cell a station's end marker covers (the simulator meets no start there) is not counted; "
           "`scenario timetable` notes it, and so does `scenario compile --verbose`."}},
         {"Where it shows",
          {"`scenario compile` warns of each leg that cannot be kept, of kind `timetable`, at the row of the leg's "
           "later station with the caret under its hours: a time too early for the line's limits (how much too "
           "early, and the earliest time the limits allow), a time before the previous timed station's, or a first "
           "time before the clock's start. `--strict` counts them as errors, as every warning; `serve` shows them "
           "beside the drawing.",
           "`scenario timetable LINE_NAME TRAIN_NAME [DIR]` prints the table of the timed stations from the "
           "compiled files: the kilometre, the time, the least time from the timed station before (from the "
           "clock's start for the first), the time in hand (the scheduled time less the least; \"before\" for a "
           "time that goes back) and the average speed in km/h the timetable asks over the leg. The exit status "
           "is 1 when a leg cannot be kept; `--json` gives the same as one JSON object."}},
         {"Reading the train graph",
          {"The page of `scenario view` and `scenario serve` draws the timetable as a train graph, the railway's "
           "time-distance diagram: distance along the line across, as in the bands above it, and time of day "
           "downward. Each timed station is a point at its position and time; from each point a line runs to the "
           "next station at the line's limits, the fastest run there is. Where that line reaches the next "
           "station's position above its point, the leg can be kept, and the gap down to the point is the time in "
           "hand; where it reaches it below the point, the leg cannot be kept, and it is drawn red and dashed, "
           "with the point ringed. A time before the one it follows stands higher than its predecessor.",
           "Hovering a point, or moving to it with the keys, shows the station, its time, the least time from "
           "the timed station before and the time in hand."}},
     }},
};

}  // namespace

// The span takes its size from the array's extent, so a topic added to argomenti is listed with no
// other change; the array has static storage, so the span stays valid for the whole run.
std::span<const voce_argomento> voci_argomenti() { return argomenti; }

// Compares nome with each topic's name exactly and case-sensitively, and returns the first topic
// that matches or nullptr when none does. With the single topic above, "timetable" finds it while
// "Timetable" or "timetables" give nullptr, so callers must test the result before using it.
const voce_argomento* voce_dell_argomento(std::string_view nome) {
  // The comparison turns x.nome into a string_view by measuring its length, so every nome in the
  // table must be a non-null, zero-terminated literal.
  const auto v = std::find_if(std::begin(argomenti), std::end(argomenti), [&](const voce_argomento& x) { return nome == x.nome; });
  // Iterating a built-in array yields plain pointers, so the iterator that was found is already
  // the pointer to return.
  return v == std::end(argomenti) ? nullptr : v;
}
