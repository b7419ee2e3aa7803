/*
 * Holds the narration, season names, interface words and object prompts as constant tables of
 * English and Ukrainian pairs, and looks texts up in them. A lookup casts an enum value to an
 * index, takes the pair in that row and lets `Both::in` pick the language, so the rows must stand
 * in the order of their enum. The views returned point at string literals and stay valid for the
 * whole run. `rawValue` and `languageFromRaw` turn the language itself into its stored form and
 * back.
 */
#include "text/Language.h"

#include "world/Interaction.h"
#include "world/World.h"

namespace pellmoor {
namespace {

// One text in both languages.
struct Both {
    std::string_view english;
    std::string_view ukrainian;

    // Any value other than `ukrainian` reads as English.
    std::string_view in(PellmoorLanguage language) const {
        return language == PellmoorLanguage::ukrainian ? ukrainian : english;
    }
};

// By the case order of PellmoorLine.
constexpr std::array<Both, allLines.size()> narration{{
    {"You wake in a quiet orchard. The stone arch has gone cold. Something glimmers in the pond "
     "by the old sluice.",
     "Ви прокидаєтеся в тихому саду. Кам’яна брама охолола. Біля старого шлюзу щось мерехтить у "
     "ставку."},
    {"The gate gives with a groan. A thread of light runs with the water toward the dry lake.",
     "Заслінка зі скрипом піддається. Разом із водою до висохлого озера біжить нитка світла."},
    {"The gate is open. The pond feeds the lake below.",
     "Заслінку відкрито. Ставок живить озеро внизу."},
    {"Water fills the old lakebed. Green shoots show among the reeds.",
     "Вода заповнює старе озерне дно. Поміж очеретом пробиваються зелені паростки."},
    {"The lake is alive again. Along the shore, bare branches leaf out and bend under the weight "
     "of pears.",
     "Озеро знову ожило. На березі голі гілки вкриваються листям і гнуться під вагою груш."},
    {"You warm your hands over the embers. They glow the same way they did at home.",
     "Ви грієте руки над жаром. Він жевріє так само, як удома."},
    {"The stone is cold. You remember the words your grandmother spoke over the first water "
     "drawn at dawn.",
     "Камінь холодний. Ви згадуєте слова, які бабуся промовляла над першою водою, набраною на "
     "світанку."},
    {"The old pear stretches its roots toward the dry lake.",
     "Стара груша простягла коріння до висохлого озера."},
    {"A ripe pear hangs within reach. It smells like rain.",
     "Стигла груша висить зовсім близько. Від неї пахне дощем."},
}};

// By the case order of Season.
constexpr std::array<Both, allSeasons.size()> seasons{{
    {"Spring", "Весна"},
    {"Summer", "Літо"},
    {"Autumn", "Осінь"},
    {"Winter", "Зима"},
}};

// By the case order of InterfaceWord.
constexpr std::array<Both, 10> words{{
    {"Help", "Довідка"},
    {"Controls…", "Керування…"},
    {"View", "Вигляд"},
    {"Toggle Full Screen", "Перемкнути повноекранний режим"},
    {"Language", "Мова"},
    {"Quit Pellmoor", "Вийти з Pellmoor"},
    {"Controls", "Керування"},
    {"Close", "Закрити"},
    {"Year", "Рік"},
    {"Pixel-Perfect Picture", "Піксельно точне зображення"},
}};

// By the case order of WorldInteraction; the sluice while its gate is still closed.
constexpr std::array<Both, allInteractions.size()> titles{{
    {"Open the sluice", "Відкрити шлюз"},
    {"Warm yourself", "Зігрітися біля вогню"},
    {"Inspect the stone gate", "Оглянути кам’яну браму"},
    {"Inspect the pear tree", "Оглянути грушу"},
}};
// Kept outside `titles`, which has one row per interaction and so no room for a second sluice
// text.
constexpr Both openSluiceTitle{"Inspect the sluice", "Оглянути шлюз"};

}  // namespace

std::string_view rawValue(PellmoorLanguage language) {
    return language == PellmoorLanguage::ukrainian ? "uk" : "en";
}

// Compares with what `rawValue` gives for each language, so the two functions cannot drift apart.
// Case counts: "UK" gives none, and so does an empty text.
std::optional<PellmoorLanguage> languageFromRaw(std::string_view raw) {
    for (PellmoorLanguage language : allLanguages) {
        if (rawValue(language) == raw) return language;
    }
    return std::nullopt;
}

std::string_view menuName(PellmoorLanguage language) {
    return language == PellmoorLanguage::ukrainian ? "Українська" : "English";
}

// An empty optional never equals "uk", so a start with nothing stored gives English without a
// check of its own.
PellmoorLanguage startingLanguage(std::optional<std::string_view> stored) {
    return stored == "uk" ? PellmoorLanguage::ukrainian : PellmoorLanguage::english;
}

// `at` throws std::out_of_range for a value past the end of the table. The table takes its size
// from `allSeasons`, so a row left out would still compile and read as an empty text.
std::string_view seasonName(PellmoorLanguage language, Season season) {
    return seasons.at(static_cast<size_t>(season)).in(language);
}

std::string_view text(PellmoorLine line, PellmoorLanguage in) {
    return narration.at(static_cast<size_t>(line)).in(in);
}

// `gateOpen` matters for the sluice alone. While the gate is closed the sluice takes its row in
// `titles`, "Open the sluice"; once open it gives "Inspect the sluice".
std::string_view title(WorldInteraction interaction, PellmoorLanguage in, bool gateOpen) {
    if (interaction == WorldInteraction::sluice && gateOpen) return openSluiceTitle.in(in);
    return titles.at(static_cast<size_t>(interaction)).in(in);
}

// The size of `words` is written by hand as 10, so a new InterfaceWord value needs a larger size
// and a row at the matching place; without them `at` throws.
std::string_view word(InterfaceWord word, PellmoorLanguage in) {
    return words.at(static_cast<size_t>(word)).in(in);
}

}  // namespace pellmoor
