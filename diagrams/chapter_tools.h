// The drawing tools every circuit chapter holds: the program and its state, the chapter page,
// the time plot, the page text, the controlled page's pieces and the circuit symbols. A
// chapter derives from it, so that its member functions name the tools directly.
#pragma once

#include "diagrams/chapter_page.h"
#include "diagrams/circuit_symbols.h"
#include "diagrams/circuits.h"
#include "diagrams/controlled_page.h"
#include "diagrams/page_text.h"
#include "diagrams/run_steps.h"
#include "diagrams/time_plot.h"
#include "shell/program.h"

namespace sr {

class ChapterTools {
public:
    ChapterTools(const ChapterTools&) = delete;
    ChapterTools& operator=(const ChapterTools&) = delete;

protected:
    explicit ChapterTools(Program& p)
        : p_(p), g_(p.g), page_(p), plot_(p), text_(p), controlled_(p), symbols_(p) {}
    ~ChapterTools() = default;

    Program& p_;
    GlobalState& g_;
    ChapterPage page_;
    TimePlot plot_;
    PageText text_;
    ControlledPage controlled_;
    CircuitSymbols symbols_;
};

}  // namespace sr
