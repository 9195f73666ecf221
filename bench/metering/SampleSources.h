/*
 * Generates deterministic C and JavaScript source text of a requested size for the scanner and
 * token-pass benchmarks. SampleRandom is a small linear congruential generator, and pick,
 * identifier and number draw from it to vary names and constants. Each Make…Sample function seeds
 * its own generator and appends whole functions until the text reaches the target, so equal
 * targets always yield identical text. The output is plain ASCII and covers both comment forms,
 * strings with escapes, and C switch labels.
 */
#pragma once

// Deterministic, realistic-looking C and JavaScript sources for the scanner benchmark. The texts
// are produced from a fixed seed, so every run measures the same input.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace qvx::bench {

// Linear congruential generator modulo 2^32 through wrapping uint32 arithmetic; next drops the low
// eight bits, which cycle fastest in such a generator, and reduces the rest modulo bound, which
// must be nonzero.
class SampleRandom {
public:
    explicit SampleRandom(uint32_t seed) : m_state(seed) {}
    uint32_t next(uint32_t bound)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) % bound;
    }

private:
    uint32_t m_state;
};

// Returns one entry chosen by index; the list must not be empty, since next would then divide by
// zero.
inline const char* pick(SampleRandom& random, std::initializer_list<const char*> words)
{
    return words.begin()[random.next(static_cast<uint32_t>(words.size()))];
}

inline std::string identifier(SampleRandom& random)
{
    std::string name = pick(random, {"count", "index", "buffer", "length", "node", "value", "total", "offset",
                                     "entry", "limit", "state", "flags", "result", "width", "cursor"});
    // Roughly one name in three gets a suffix, for example "index" becoming "indexNext".
    if (random.next(3) == 0)
        name += pick(random, {"_max", "_min", "Next", "Prev", "_tmp", "Size", "_len"});
    return name;
}

// Yields a value in [offset, offset + bound - 1] as decimal text; number(random, 9000, 1000) gives
// 1000 to 9999.
inline std::string number(SampleRandom& random, uint32_t bound, uint32_t offset = 0)
{
    return std::to_string(random.next(bound) + offset);
}

/// A C translation unit of about `targetBytes` bytes: includes, structures, functions with loops,
/// conditions, switches, pointer and array work, strings and comments of both kinds.
inline std::string MakeCSample(std::size_t targetBytes)
{
    // Fixed seed: each call restarts the sequence, so the same target always yields the same text.
    SampleRandom random(20261216u);
    std::string out = "/*\n * Ring buffer and table helpers.\n * Keeps fixed-size records in a circular store.\n */\n"
                      "#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n#include \"table.h\"\n\n"
                      "#define TABLE_SIZE 256\n\n";
    // The size is checked only before each function, so the result exceeds targetBytes by up to
    // one function's text; a target below the header's length yields the header alone.
    for (int function = 0; out.size() < targetBytes; ++function) {
        // The three names are drawn in order, and every appended statement below draws at most one
        // number, so the sequence of draws, and hence the text, does not depend on operand
        // evaluation order.
        const std::string a = identifier(random), b = identifier(random), c = identifier(random);
        // Numbered by function so each structure and update_ function name is unique.
        const std::string record = "struct record_" + std::to_string(function);
        out += record + " {\n    int " + a + ";\n    unsigned long " + b + "_bits;\n    char name[32];\n    "
            + record + " *next;\n};\n\n";
        out += "// Walks the table and returns the number of entries that were updated.\n";
        out += "static int update_" + std::to_string(function) + "(" + record + " *table, int " + c
            + ", const char *label)\n{\n";
        out += "    int i, changed = 0;\n    unsigned long mask = 0x" + number(random, 9000, 1000) + "UL;\n";
        // The doubled backslash keeps a \n escape inside the generated C string literal.
        out += "    if (table == NULL || " + c + " <= 0) {\n        fprintf(stderr, \"update: bad table %s\\n\", label);\n"
               "        return -1;\n    }\n";
        out += "    for (i = 0; i < " + c + "; i++) {\n";
        out += "        " + record + " *p = &table[i];\n";
        out += "        if (p->" + a + " > " + number(random, 100) + " && (p->" + b + "_bits & mask) != 0) {\n";
        out += "            p->" + a + " = p->" + a + " * 3 + (int)(p->" + b + "_bits >> 2) - " + number(random, 50) + ";\n";
        out += "            changed++;\n        } else if (p->next != NULL) {\n";
        out += "            p->" + b + "_bits += p->next->" + b + "_bits % " + number(random, 7, 2) + ";\n        }\n";
        // Gives the scanner case and default labels and a block comment inside code.
        out += "        switch (p->" + a + " % 4) {\n        case 0:\n            strncpy(p->name, \"zero\", sizeof(p->name) - 1);\n"
               "            break;\n        case 1:\n            p->name[0] = 'a';\n            break;\n        default:\n"
               "            /* leave the name as it is */\n            break;\n        }\n";
        out += "    }\n";
        out += "    while (changed > " + number(random, 20, 5) + ") {\n        changed -= 2; // settle the count\n    }\n";
        out += "    return changed;\n}\n\n";
    }
    return out;
}

/// A JavaScript module of about `targetBytes` bytes: functions, objects, arrow functions, loops,
/// conditions, strings with escapes and comments of both kinds.
inline std::string MakeJavaScriptSample(std::size_t targetBytes)
{
    SampleRandom random(7u);
    std::string out = "/**\n * Client-side list model with paging and filtering.\n */\n'use strict';\n\n"
                      "var DEFAULT_PAGE = 25;\n\n";
    for (int function = 0; out.size() < targetBytes; ++function) {
        const std::string a = identifier(random), b = identifier(random), c = identifier(random);
        const std::string f = "filter" + std::to_string(function);
        out += "// Keeps the items whose " + a + " lies inside the window.\n";
        out += "function " + f + "(items, " + c + ", options) {\n";
        out += "    var result = [];\n    var limit = options && options.limit ? options.limit : DEFAULT_PAGE;\n";
        out += "    if (!items || items.length === 0) {\n        return result;\n    }\n";
        out += "    for (var i = 0; i < items.length; i++) {\n";
        out += "        var item = items[i];\n";
        out += "        if (item." + a + " >= " + c + " && item." + b + " !== undefined) {\n";
        // Produces a JavaScript string with escaped double quotes around the id.
        out += "            result.push({ id: item.id, " + a + ": item." + a + " * 2 + " + number(random, 90)
            + ", label: \"item \\\"\" + item.id + \"\\\"\" });\n";
        out += "        } else if (item." + b + " < " + number(random, 1000) + ") {\n";
        out += "            continue;\n        }\n";
        out += "        if (result.length >= limit) {\n            break;\n        }\n    }\n";
        out += "    return result.map((entry) => entry." + a + " - 1).filter(function (v) { return v % 2 === 0; });\n}\n\n";
        // An object literal with a method whose body holds a block comment and an arrow function.
        out += "var model" + std::to_string(function) + " = {\n    name: '" + b + "',\n    page: " + number(random, 10)
            + ",\n    load: function (source) {\n        /* ask the source for one page */\n"
              "        return source.fetch(this.page * DEFAULT_PAGE, DEFAULT_PAGE).then((rows) => "
            + f + "(rows, this.page, {}));\n    }\n};\n\n";
    }
    return out;
}

} // namespace qvx::bench
