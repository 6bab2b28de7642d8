/*
 * Holds the page decisions that need no window, as plain functions of their inputs.
 * AutoTuneStatusText maps a progress message and its stage to a status line. TopicItemSlot gives
 * item positions, the numeric-tweak pair converts between a value and edit-box text,
 * KeepAutoFreeThreshold judges the closing threshold, and JoinLines builds text-box contents.
 */
#include "page_rules.h"

#include "fw/messages.h"

#include <cstdlib>

CString AutoTuneStatusText(UINT message, WPARAM stage)
{
    static const char* const kAutoTune[] = {"Veltra está analizando su sistema...", "Veltra AutoTune is Completed."};
    static const char* const kScan[] = {"Iniciar exploración del registro ...", "Explorando raíz del registro ...",
                                        "Explorando máquina local del registro ...",
                                        "Explorando varios del registro ...", "Exploración del registro finalizada."};
    static const char* const kFix[] = {"Se ha iniciado Arreglar registro ...", "Arreglando entradas de la raíz ...",
                                       "Arreglando entradas de máquina local ...", "Arreglando entradas de varios ...",
                                       "Arreglar registro ha finalizado."};
    static const char* const kClean[] = {"Se ha iniciado la limpieza de la papelera ...",
                                         "Limpiando la papelera de reciclaje ...",
                                         "Limpiando los archivos temporales de Windows ...",
                                         "Limpiando los documentos recientes...",
                                         "Limpiando cookies ...",
                                         "Limpiando historial ...",
                                         "Limpiando los archivos temporales locales ...",
                                         "Limpiando archivos temporales de internet ...",
                                         "La limpieza de la papelera ha finalizado."};
    const char* const* table = nullptr;
    // n must equal the size of the chosen table; it is the only bound on the lookup below.
    size_t n = 0;
    switch (message) {
    case WM_VLT_AUTOTUNE_STATE: table = kAutoTune; n = 2; break;
    case WM_VLT_REGSCAN_STAGE: table = kScan; n = 5; break;
    case WM_VLT_REGFIX_STAGE: table = kFix; n = 5; break;
    case WM_VLT_JUNKCLEAN_STAGE: table = kClean; n = 9; break;
    default: return CString();
    }
    // WPARAM is unsigned, so this single check covers every out-of-range stage:
    // WM_VLT_REGFIX_STAGE with stage 4 gives the last fix text, and stage 5 gives "".
    return stage < n ? CString(table[stage]) : CString();
}

POINT TopicItemSlot(int slot)
{
    // Two columns 300 apart and rows 80 apart, the item height, so items in a column touch; slot
    // 6, 0 or 7 all land on (350, 265).
    switch (slot) {
    case 1: return POINT{50, 105};
    case 2: return POINT{350, 105};
    case 3: return POINT{50, 185};
    case 4: return POINT{350, 185};
    case 5: return POINT{50, 265};
    default: return POINT{350, 265};
    }
}

CString NumericTweakText(int value)
{
    CString s;
    // Values of 0 and below give "", which ShowNumericTweak takes as "leave the box's text alone".
    if (value > 0) s.Format("%d", value);
    return s;
}

// atoi reads leading digits only: "12abc" gives 12, "abc" gives 0, and null gives 0.
int NumericTweakValue(const char* text) { return text ? std::atoi(text) : 0; }

// Both ends are kept: 1 and 100 pass, 0 and 101 do not.
bool KeepAutoFreeThreshold(int threshold) { return threshold >= 1 && threshold <= 100; }

CString JoinLines(const std::vector<CString>& lines)
{
    CString text;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The separator goes before every line but the first, so there is no trailing CR LF:
        // {"a","b"} gives "a\r\nb", and an empty list gives "".
        if (i) text += "\r\n";
        text += lines[i];
    }
    return text;
}
