/*
 * Parses a keyword-per-line text format into item records. After the header check, a Parser pulls
 * lines from the stream and matches each against a rule table, whose actions either start a new
 * item or fill in the current one. Order in the file therefore matters: an attribute line belongs
 * to the item started last before it. A channel line is special in that its action reads the
 * following envelope block from the same stream, so the main loop resumes after that block.
 * Missing or malformed numbers do not stop the parse; the affected fields keep the values they
 * had.
 */
#include "anim/LightwaveSceneLoader.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <istream>
#include <string_view>

namespace {

constexpr float degreesToRadians = 0.01745329238474369f;

// Reads one line into `line`: up to the newline (consumed), cut at the first carriage
// return and at maxLineLength characters. False when the stream has nothing left.
bool readLine(std::istream& in, std::string& line)
{
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    bool any = false, ended = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading through the stream buffer bypasses the stream's own state handling, so the
            // end is recorded by hand. A last line without a newline still counts as a line.
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n')
            return true;
        if (c == '\r')
            ended = true;
        // Surplus characters are dropped but still consumed, so the next call starts at the next
        // real line and not in the middle of this one.
        if (!ended && line.size() < LightwaveSceneLoader::maxLineLength)
            line.push_back(static_cast<char>(c));
    }
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A small cursor over a line with scanf's field rules: every field skips leading blanks,
// a failed field leaves the cursor and the target unchanged.
class Fields {
public:
    explicit Fields(std::string_view text) : rest(text) {}

    // The next run of non-blank characters, empty at the end of the line. The result points into
    // the line's text and must not outlive it.
    std::string_view word()
    {
        skipBlanks();
        size_t end = 0;
        while (end < rest.size() && !isBlank(rest[end]))
            ++end;
        const std::string_view result = rest.substr(0, end);
        rest.remove_prefix(end);
        return result;
    }

    // A number ends at the first character that cannot continue it, and the next field starts
    // right there: reading "1.5" as an integer gives 1 and leaves ".5".
    bool number(float& target) { return parse(target, [](const char* b, const char* e, float& v) {
                                     return std::from_chars(b, e, v); }); }
    bool number(int32_t& target) { return parse(target, [](const char* b, const char* e, int32_t& v) {
                                       return std::from_chars(b, e, v); }); }
    // A 16-bit field, kept as its sign-extended value.
    bool shortNumber(int32_t& target)
    {
        int32_t wide = 0;
        if (!number(wide))
            return false;
        // Keeps the low 16 bits, so 65535 is stored as -1.
        target = static_cast<int16_t>(wide);
        return true;
    }
    // Hexadecimal digits with an optional 0x prefix.
    bool hexNumber(uint64_t& target)
    {
        skipBlanks();
        std::string_view digits = rest;
        // std::from_chars does not accept a 0x prefix in base 16, so it is stepped over first.
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
            digits.remove_prefix(2);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), target, 16);
        if (error != std::errc())
            return false;
        // Measured from the start of rest, not of digits, so that a skipped prefix is consumed as
        // well.
        rest.remove_prefix(end - rest.data());
        return true;
    }

private:
    void skipBlanks()
    {
        while (!rest.empty() && isBlank(rest.front()))
            rest.remove_prefix(1);
    }

    template <class T, class Parse>
    bool parse(T& target, Parse parseAt)
    {
        skipBlanks();
        std::string_view digits = rest;
        // std::from_chars rejects a leading plus sign, which scanf allows.
        if (!digits.empty() && digits.front() == '+')
            digits.remove_prefix(1);
        T value{};
        const auto [end, error] = parseAt(digits.data(), digits.data() + digits.size(), value);
        // A number too large for its type also ends here and is treated like a missing field.
        if (error != std::errc())
            return false;
        target = value;
        rest.remove_prefix(end - rest.data());
        return true;
    }

    std::string_view rest;
};

// The fields of a line after its first word, as "%*s ..." reads them.
Fields afterFirstWord(std::string_view line)
{
    Fields fields(line);
    fields.word();
    return fields;
}

// Reads floats in order until one is missing; the missing ones keep their values.
template <size_t N>
void readFloats(Fields fields, float* const (&targets)[N])
{
    // The cursor is a copy, so the caller's position does not move. "LightColor 1 0.5" sets x and
    // y and leaves z as it was.
    for (float* target : targets)
        if (!fields.number(*target))
            return;
}

// One pass over one stream. It holds references to the stream and the item list, so both must
// outlive it.
class Parser {
public:
    Parser(std::istream& in, std::vector<SceneItem>& items, float tempo) : in(in), items(items), tempo(tempo) {}

    void run()
    {
        std::string line;
        while (readLine(in, line))
            dispatch(line);
    }

private:
    // What must hold before an action may run: Item needs a current item, Accept needs the accept
    // flag. Only startItem() sets that flag, so Accept implies a current item too.
    enum class Needs { Nothing, Item, Accept };
    struct Rule {
        std::string_view keyword;
        Needs needs;
        void (Parser::*action)(std::string_view line, std::string_view afterKeyword);
    };
    static const Rule rules[];

    void dispatch(std::string_view line);

    // Looks the item up by index because push_back may move the list's storage. A returned
    // reference is good only until the next startItem(), and current must not be -1, which
    // dispatch() ensures through Needs.
    SceneItem& item() { return items[current]; }

    void startItem(std::string name, int32_t layer = -1)
    {
        SceneItem added;
        added.name = std::move(name);
        added.layer = layer;
        items.push_back(std::move(added));
        current = static_cast<int>(items.size()) - 1;
        accept = true;
    }

    void addNullObject(std::string_view, std::string_view after) { startItem(std::string(Fields(after).word())); }
    void addLight(std::string_view, std::string_view) { startItem("Light"); }
    void addCamera(std::string_view, std::string_view) { startItem("Camera"); }
    // No item is added for a bone. Clearing accept keeps its channel and pivot lines from
    // overwriting those of the item before it.
    void addBone(std::string_view, std::string_view) { accept = false; }

    void loadObjectLayer(std::string_view line, std::string_view after)
    {
        int32_t layer = 0;
        Fields(after).number(layer);
        size_t cut = line.rfind('/');
        // Without a slash the name starts after the last blank. The keyword itself ends in one, so
        // this search finds a position.
        if (cut == std::string_view::npos)
            cut = line.find_last_of(" \t");
        // "LoadObjectLayer 2 objects/ship.lwo" becomes an item named "ship.lwo:2". The layer
        // suffix tells apart several layers of one file.
        startItem(std::string(line.substr(cut + 1)) + ":" + std::to_string(layer), layer);
    }

    void lightName(std::string_view, std::string_view after) { item().name = std::string(Fields(after).word()); }
    void lightColor(std::string_view line, std::string_view)
    {
        Vec3& c = item().lightColor;
        readFloats(afterFirstWord(line), {&c.x, &c.y, &c.z});
    }
    void lightIntensity(std::string_view line, std::string_view) { afterFirstWord(line).number(item().lightIntensity); }
    void lightType(std::string_view line, std::string_view) { afterFirstWord(line).number(item().lightType); }
    void falloffType(std::string_view line, std::string_view) { afterFirstWord(line).number(item().falloffType); }
    void lightRange(std::string_view line, std::string_view) { afterFirstWord(line).number(item().lightRange); }
    void coneAngle(std::string_view line, std::string_view) { readAngle(line, item().coneAngle); }
    void edgeAngle(std::string_view line, std::string_view) { readAngle(line, item().edgeAngle); }

    static void readAngle(std::string_view line, float& radians)
    {
        // Goes through a local so that a line without a number leaves the old angle alone instead
        // of storing 0.
        float degrees = 0;
        if (afterFirstWord(line).number(degrees))
            radians = degrees * degreesToRadians;
    }

    void numChannels(std::string_view line, std::string_view) { afterFirstWord(line).number(item().channelCount); }

    void channel(std::string_view line, std::string_view)
    {
        // Starting at -1 makes a line without a number count as an unknown channel.
        int32_t n = -1;
        afterFirstWord(line).number(n);
        // An unknown channel's block is left to the main loop, which skips its lines.
        if (n < 0 || n >= Channel::Count)
            return;
        Ref<Envelope> envelope(new Envelope);
        SceneItem& target = item();
        // Attached before its keys are read, so a file that ends inside the block still keeps the
        // keys read so far. A repeated channel number replaces the earlier envelope.
        target.channels[n] = envelope;
        target.animated[n / 3] = 0;
        readEnvelopeBlock(*envelope);
        // An envelope with a single key has the same value at every beat, so it does not count as
        // animated.
        if (envelope->keyCount() > 1)
            target.animated[n / 3] = 1;
    }

    void parentItem(std::string_view line, std::string_view)
    {
        uint64_t value = 0;
        // Only the low 16 bits are kept: hexadecimal 10000002 gives parent 2.
        if (afterFirstWord(line).hexNumber(value))
            item().parent = static_cast<int32_t>(value & 0xFFFF);
    }

    void pivotPosition(std::string_view line, std::string_view)
    {
        Vec3& p = item().pivot;
        readFloats(afterFirstWord(line), {&p.x, &p.y, &p.z});
    }

    void readEnvelopeBlock(Envelope& envelope)
    {
        std::string line;
        // Without this opening line the envelope stays without keys and evaluates to 0.
        if (!readLine(in, line) || line.find("{ Envelope") == std::string::npos)
            return;
        if (!readLine(in, line)) // the key count, which the keys themselves make redundant
            return;
        while (readLine(in, line)) {
            // addKey() sorts by time, so keys may stand in any order in the file. Lines that match
            // none of the three tests are skipped.
            if (line.find("Key ") != std::string::npos)
                envelope.addKey(readKey(line));
            else if (line.find("Behaviors ") != std::string::npos)
                readBehaviors(line, envelope);
            else if (line.find('}') != std::string::npos)
                return;
        }
    }

    std::unique_ptr<EnvelopeKey> readKey(std::string_view line) const
    {
        auto key = std::make_unique<EnvelopeKey>();
        Fields fields = afterFirstWord(line);
        // The chain stops at the first missing field, and all later ones keep their defaults. At
        // tempo 120, "Key 1.5 2 3" gives value 1.5, beat 4 and a Linear span with zero parameters.
        if (fields.number(key->value) && fields.number(key->time) && fields.shortNumber(key->shape))
            readFloats(fields, {&key->tension, &key->continuity, &key->bias, &key->param[0], &key->param[1],
                                &key->param[2], &key->param[3]});
        key->time = key->time * tempo / 60;
        return key;
    }

    static void readBehaviors(std::string_view line, Envelope& envelope)
    {
        Fields fields = afterFirstWord(line);
        // The second behaviour is read only if the first was; one that is missing stays Constant.
        if (fields.shortNumber(envelope.preBehavior))
            fields.shortNumber(envelope.postBehavior);
    }

    std::istream& in;
    std::vector<SceneItem>& items;
    float tempo;
    // Starts at -1 even if the list already holds items from an earlier load, so attribute lines
    // ahead of this file's first item cannot change those.
    int current = -1;
    bool accept = false;
};

// A trailing blank in a keyword is part of the match: "Channel " is not found in "NumChannels 9".
// Since the first hit decides, a new keyword must go above any entry whose text its own lines can
// contain.
const Parser::Rule Parser::rules[] = {
    {"AddNullObject ", Needs::Nothing, &Parser::addNullObject},
    {"AddLight", Needs::Nothing, &Parser::addLight},
    {"LightName", Needs::Item, &Parser::lightName},
    {"LightColor", Needs::Item, &Parser::lightColor},
    {"LightIntensity", Needs::Item, &Parser::lightIntensity},
    {"LightType", Needs::Item, &Parser::lightType},
    {"LightFalloffType", Needs::Item, &Parser::falloffType},
    {"LightRange", Needs::Item, &Parser::lightRange},
    {"LightConeAngle", Needs::Item, &Parser::coneAngle},
    {"LightEdgeAngle", Needs::Item, &Parser::edgeAngle},
    {"AddBone ", Needs::Nothing, &Parser::addBone},
    {"AddCamera", Needs::Nothing, &Parser::addCamera},
    {"LoadObjectLayer ", Needs::Nothing, &Parser::loadObjectLayer},
    {"NumChannels ", Needs::Accept, &Parser::numChannels},
    {"Channel ", Needs::Accept, &Parser::channel},
    {"ParentItem", Needs::Item, &Parser::parentItem},
    {"PivotPosition ", Needs::Accept, &Parser::pivotPosition},
};

// Tests the keywords in table order; the first one found in the line decides.
void Parser::dispatch(std::string_view line)
{
    for (const Rule& rule : rules) {
        // Searches the whole line, so indentation does not matter.
        const size_t at = line.find(rule.keyword);
        if (at == std::string_view::npos)
            continue;
        const bool allowed = rule.needs == Needs::Nothing || (rule.needs == Needs::Item && current >= 0)
                          || (rule.needs == Needs::Accept && accept);
        if (allowed)
            (this->*rule.action)(line, line.substr(at + rule.keyword.size()));
        // Leaves even when the action was not allowed, so a blocked line is not tried against
        // later keywords.
        return;
    }
}

} // namespace

bool LightwaveSceneLoader::load(const std::string& path)
{
    std::ifstream file(path);
    // A file that cannot be opened leaves the items loaded so far untouched.
    if (!file)
        return false;
    return loadFromStream(file);
}

bool LightwaveSceneLoader::loadFromStream(std::istream& in)
{
    std::string first;
    // A line shorter than four characters, even an empty one, simply compares unequal.
    if (!readLine(in, first) || first.compare(0, 4, "LWSC") != 0) {
        sceneItems.clear();
        return false;
    }
    // The header line is already consumed. A file with nothing after it succeeds and adds no
    // items.
    Parser(in, sceneItems, tempo).run();
    return true;
}
