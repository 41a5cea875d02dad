// Median cut: boxes of colours weighted by their pixel counts are split at the
// weighted median of their widest channel until there are enough of them.
#include "resources/generator/Quantizer.h"

#include <algorithm>
#include <map>

namespace {

// Reduces a picture to a palette and one index per pixel. quantize counts the distinct colours,
// leaving the key aside; if they fit, they become the palette unchanged, otherwise boxes of them
// are split and averaged. A lookup table from colour to index then translates the pixels. The key,
// when present, is index 0, and both the averaging and the nearest-colour search keep other
// colours away from it.
struct Entry {
    std::uint32_t color;
    std::size_t count;
};

// ch 0, 1 and 2 are red, green and blue: channel 1 of 0x3366CC is 0x66.
int channel(std::uint32_t c, int ch) { return static_cast<int>((c >> (16 - 8 * ch)) & 0xFF); }

struct Box {
    std::vector<Entry> entries;

    int widestChannel(int& range) const {
        int best = 0;
        // Starting at -1 lets a box of one colour, whose range is 0, still pick a channel; ties
        // keep the earlier channel.
        range = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 255, hi = 0;
            for (const Entry& e : entries) {
                lo = std::min(lo, channel(e.color, ch));
                hi = std::max(hi, channel(e.color, ch));
            }
            if (hi - lo > range) {
                range = hi - lo;
                best = ch;
            }
        }
        return best;
    }

    std::uint32_t average() const {
        double sum[3] = {0, 0, 0};
        double total = 0;
        for (const Entry& e : entries) {
            for (int ch = 0; ch < 3; ++ch) sum[ch] += channel(e.color, ch) * double(e.count);
            total += double(e.count);
        }
        std::uint32_t c = 0;
        for (int ch = 0; ch < 3; ++ch) {
            c = (c << 8) | static_cast<std::uint32_t>(sum[ch] / total + 0.5);
        }
        // Rounding can reach the key although no entry is white: equal counts of 0xFFFFFE,
        // 0xFFFEFF and 0xFEFFFF average 254.67 per channel, which rounds to 255.
        return c == kKey ? 0xFEFEFE : c;
    }
};

int distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int ch = 0; ch < 3; ++ch) {
        const int x = channel(a, ch) - channel(b, ch);
        d += x * x;
    }
    return d;
}

}  // namespace

PalettedImage quantize(const Image& image) {
    std::map<std::uint32_t, std::size_t> counts;
    bool hasKey = false;
    for (std::uint32_t c : image.pixels) {
        if (c == kKey) {
            hasKey = true;
        } else {
            ++counts[c];
        }
    }
    // The key takes one of the 256 indices a byte can hold.
    const std::size_t room = hasKey ? 255 : 256;

    PalettedImage out;
    std::map<std::uint32_t, std::uint8_t> lookup;
    if (hasKey) {
        lookup[kKey] = 0;
        out.palette.push_back(kKey);
    }
    if (counts.size() <= room) {
        for (const auto& [color, count] : counts) {
            lookup[color] = static_cast<std::uint8_t>(out.palette.size());
            out.palette.push_back(color);
        }
    } else {
        std::vector<Box> boxes(1);
        for (const auto& [color, count] : counts) boxes[0].entries.push_back({color, count});
        while (boxes.size() < room) {
            // Split the box with the widest channel range that can still split.
            int bestIndex = -1, bestRange = 0, bestChannel = 0;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                // The colours in a box are distinct, so two or more entries guarantee a range
                // above 0.
                if (boxes[i].entries.size() < 2) continue;
                int range = 0;
                const int ch = boxes[i].widestChannel(range);
                if (range > bestRange) {
                    bestRange = range;
                    bestIndex = static_cast<int>(i);
                    bestChannel = ch;
                }
            }
            if (bestIndex < 0) break;
            Box& box = boxes[static_cast<std::size_t>(bestIndex)];
            std::sort(box.entries.begin(), box.entries.end(), [&](const Entry& a, const Entry& b) {
                const int ca = channel(a.color, bestChannel), cb = channel(b.color, bestChannel);
                // Equal channel values fall back to the whole colour, which makes the order and so
                // the palette repeatable.
                return ca != cb ? ca < cb : a.color < b.color;
            });
            std::size_t total = 0;
            for (const Entry& e : box.entries) total += e.count;
            std::size_t half = 0, cut = 1;
            // Stops before the last entry so that both parts keep at least one colour. Counts 5,
            // 1, 1, 1 cut after the first, as 5 * 2 >= 8; counts 1, 1, 1, 5 never reach half and
            // cut after the third.
            for (std::size_t i = 0; i + 1 < box.entries.size(); ++i) {
                half += box.entries[i].count;
                cut = i + 1;
                if (half * 2 >= total) break;
            }
            Box upper;
            upper.entries.assign(box.entries.begin() + static_cast<std::ptrdiff_t>(cut),
                                 box.entries.end());
            box.entries.resize(cut);
            // push_back may move the boxes, so the reference box must not be used after this.
            boxes.push_back(std::move(upper));
        }
        for (const Box& box : boxes) out.palette.push_back(box.average());
        for (const auto& [color, count] : counts) {
            // The search starts past the key's entry, and picks the nearest average, which need
            // not be that of the colour's own box.
            std::size_t best = hasKey ? 1 : 0;
            for (std::size_t i = best; i < out.palette.size(); ++i) {
                if (distance(color, out.palette[i]) < distance(color, out.palette[best])) best = i;
            }
            lookup[color] = static_cast<std::uint8_t>(best);
        }
    }
    out.indices.reserve(image.pixels.size());
    for (std::uint32_t c : image.pixels) out.indices.push_back(lookup[c]);
    return out;
}
