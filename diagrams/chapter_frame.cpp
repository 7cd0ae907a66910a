// The chapter page: frame with title and status bars, the two dividers, and the chapter-end
// step that hands the screen back to the main menu.
#include <array>

#include "diagrams/diagrams.h"
#include "graphics/text/cp437.h"

namespace sr {

namespace {

struct ChapterTitle {
    int menuChoice;
    float column;
    std::string_view text;
};

// Titles by menu key; the inner runs of blanks and the closing blank belong to them.
constexpr std::array<ChapterTitle, 6> kChapterTitles = {{
    {1, 40, ">>>>>          Einweggleichrichterschaltung  M1 bei ohmscher Last            <<<<< "_cp},
    {2, 50, ">>>>>      Zweiweg-Brückengleichrichterschaltung B2 bei ohmscher Last        <<<<< "_cp},
    {3, 40, ">>>>>   Dreipuls-Mittelpunktschaltung - ungesteuert - M3U , bei ohmscher Last    <<<<< "_cp},
    {4, 40, ">>>>>    Dreipuls-Mittelpunktschaltung - gesteuert - M3C , bei ohmscher Last    <<<<< "_cp},
    {5, 40, ">>>>>    Sechspuls-Brückenschaltung - ungesteuert - B6U , bei ohmscher Last    <<<<< "_cp},
    {6, 40, ">>>>>     Sechspuls-Brückenschaltung - gesteuert - B6C , bei ohmscher Last     <<<<< "_cp},
}};
// With inductive load (the controlled pages' F5): "induktiver" in place of "ohmscher", the
// blanks around the name shortened so that the arrows keep their places.
constexpr std::array<ChapterTitle, 3> kInductiveTitles = {{
    {2, 50, ">>>>>     Zweiweg-Brückengleichrichterschaltung B2 bei induktiver Last       <<<<< "_cp},
    {4, 40, ">>>>>   Dreipuls-Mittelpunktschaltung - gesteuert - M3C , bei induktiver Last   <<<<< "_cp},
    {6, 40, ">>>>>    Sechspuls-Brückenschaltung - gesteuert - B6C , bei induktiver Last    <<<<< "_cp},
}};

}  // namespace

void Diagrams::DrawChapterTitle(Load load) {
    p_.canvas.FillBox(1, 1, 638, 15, g_.colBackground);
    const std::span<const ChapterTitle> titles =
        load == Load::Inductive ? std::span<const ChapterTitle>(kInductiveTitles) : kChapterTitles;
    for (const ChapterTitle& t : titles)
        if (static_cast<float>(t.menuChoice) == g_.menuChoice)
            p_.GTEXT(2, t.column, g_.colText, 31, 1, t.text);
}

void Diagrams::EnterChapter(std::span<const Key> traps) {
    Runtime& rt = p_.rt;
    rt.ResetKeyTraps();
    for (Key key : traps) rt.ArmKeyTrap(key);
    p_.canvas.ClearCanvas();
    DrawChapterFrame();
    DrawPageDividers();
}

void Diagrams::DrawChapterFrame() {
    Canvas& c = p_.canvas;
    c.SetColours(g_.colText, g_.colBackground);
    c.DrawBox(0, 0, 639, 479, g_.colText);
    c.DrawLine(0, 16, 639, 16, g_.colText);
    c.DrawLine(0, 463, 639, 463, g_.colText);
    c.FillBox(1, 1, 638, 15, g_.colBackground);
    c.FillBox(1, 464, 638, 478, g_.colBackground);
    for (const ChapterTitle& t : kChapterTitles)
        if (static_cast<float>(t.menuChoice) == g_.menuChoice)
            p_.GTEXT(2, t.column, g_.colText, 31, 1, t.text);
    p_.GTEXT(466, 555, g_.colText, 31, 1, g_.versionStamp);
}

void Diagrams::DrawPageDividers() {
    p_.canvas.DrawLine(457, 16, 457, 463, g_.colText);
    p_.canvas.DrawLine(1, 215, 638, 215, g_.colText);
}

void Diagrams::ChapterEnd(EndFrom from) {
    Runtime& rt = p_.rt;
    if (from == EndFrom::Start) {
        // Wait for a key, and discard it with any others typed ahead.
        while (!rt.KeyPending()) {
        }
        while (rt.KeyPending()) rt.ReadKey();
    }
    ShowPageEnded();
    p_.canvas.SetColours(g_.colPrompt);
    do {
        g_.keyText = rt.ReadKey();
    } while (g_.keyText.empty());
    if (g_.keyText == "\r") rt.ResetKeyTraps();
}

void Diagrams::ShowPageEnded() {
    p_.rt.ResetKeyHandlers();
    // The prompt and key-help area; the version stamp from column 555 stays.
    p_.canvas.FillBox(1, 464, 553, 478, g_.colBackground);
    shell_.DrawProgramLabel();
}

bool Diagrams::EndOfPass(const TimeDiagram& lower) {
    Runtime& rt = p_.rt;
    if (rt.KeyPending()) {
        while (rt.KeyPending()) rt.ReadKey();
        ChapterEnd(EndFrom::ProgramLabel);
        return true;
    }
    DrawAxes(lower);
    return false;
}

}  // namespace sr
