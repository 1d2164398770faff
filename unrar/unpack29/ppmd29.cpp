/*
 * A PPM model with a range decoder, held in one byte heap addressed by 32-bit offsets: contexts,
 * their 6-byte symbol states and the text of recent symbols all live in heap_, reached through the
 * load/store helpers and accessors. decodeChar decodes at minContext_ with decodeSymbol1 or
 * decodeBinSymbol, and on an escape walks suffix contexts with decodeSymbol2. updateModel and
 * createSuccessors then add what was learned, and rescale halves frequencies that grow too large.
 * Memory comes from a sub-allocator of size-classed units with free lists that glueFreeBlocks
 * merges. init must run first, to read the block flags, start the coder and, on reset, allocate
 * and start the model.
 */
#include "ppmd29.h"

#include <cstring>

namespace unrar::rar29 {

namespace {

constexpr int kMaxO = 64;
constexpr int kPeriodBits = 7;
constexpr int kTotBits = 14;
constexpr int kInterval = 1 << 7;
constexpr int kBinScale = 1 << kTotBits;
// A state frequency above this triggers rescale.
constexpr int kMaxFreq = 124;
// Range decoder bounds: bytes are shifted in while low and low + range agree in the top 8 bits, or
// while range is below kBot.
constexpr std::uint32_t kTop = 1u << 24;
constexpr std::uint32_t kBot = 1u << 15;
constexpr std::uint8_t kExpEscape[16] = {25, 14, 9, 7, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2};
constexpr std::uint16_t kInitBinEsc[8] = {0x3CDD, 0x1F3F, 0x59BF, 0x48F3,
                                          0x64A1, 0x5ABC, 0x6632, 0x6051};
// Room past the model's memory: the sentinel unit the free-block merge stops at, and the list
// head it links through.
constexpr std::uint32_t kSlack = 64;

}  // namespace

// Stores value scaled by 2^3 (shift = 7 - 4), so value 10 gives summ 80 and count 4.
void PpmModel::See2::init(int value) {
    shift = kPeriodBits - 4;
    summ = static_cast<std::uint16_t>(value << shift);
    count = 4;
}

// Returns the scaled-down mean, at least 1, and takes it out of summ, so each use decays the
// estimate. summ 80 at shift 3 gives 10 and leaves 70.
unsigned PpmModel::See2::mean() {
    unsigned r = summ >> shift;
    summ = static_cast<std::uint16_t>(summ - r);
    return r + (r == 0);
}

// Until shift reaches kPeriodBits, every count-th call doubles summ and restarts count at 3 <<
// shift. At shift 3 the next period is 24 calls, at shift 4.
void PpmModel::See2::update() {
    if (shift < kPeriodBits && --count == 0) {
        summ = static_cast<std::uint16_t>(summ + summ);
        count = static_cast<std::uint8_t>(3 << shift++);
    }
}

// index2Units_ lists the unit counts of the size classes: 1 to 4, then 6 to 12 by 2, 15 to 24 by
// 3, then onward by 4. units2Index_[n - 1] is the smallest class holding n units, so 5 units go to
// the 6-unit class.
PpmModel::PpmModel() {
    int i = 0, k = 1;
    for (; i < 4; ++i, k += 1) index2Units_[i] = static_cast<std::uint8_t>(k);
    for (++k; i < 8; ++i, k += 2) index2Units_[i] = static_cast<std::uint8_t>(k);
    for (++k; i < 12; ++i, k += 3) index2Units_[i] = static_cast<std::uint8_t>(k);
    for (++k; i < kIndexes; ++i, k += 4) index2Units_[i] = static_cast<std::uint8_t>(k);
    for (k = 0, i = 0; k < 128; ++k) {
        i += index2Units_[i] < k + 1;
        units2Index_[k] = static_cast<std::uint8_t>(i);
    }
}

// ---- heap access ----

std::uint32_t PpmModel::load32(std::uint32_t at) const {
    std::uint32_t v;
    std::memcpy(&v, heap_ + at, 4);
    return v;
}
void PpmModel::store32(std::uint32_t at, std::uint32_t v) { std::memcpy(heap_ + at, &v, 4); }
std::uint16_t PpmModel::load16(std::uint32_t at) const {
    std::uint16_t v;
    std::memcpy(&v, heap_ + at, 2);
    return v;
}
void PpmModel::store16(std::uint32_t at, std::uint16_t v) { std::memcpy(heap_ + at, &v, 2); }

void PpmModel::copyState(std::uint32_t to, std::uint32_t from) { std::memmove(heap_ + to, heap_ + from, 6); }

void PpmModel::swapStates(std::uint32_t a, std::uint32_t b) {
    std::uint8_t t[6];
    std::memcpy(t, heap_ + a, 6);
    std::memcpy(heap_ + a, heap_ + b, 6);
    std::memcpy(heap_ + b, t, 6);
}

// A stats array must start above the text area, and its numStats 6-byte states must fit in the
// heap.
bool PpmModel::validStats(std::uint32_t c) const {
    std::uint32_t s = stats(c);
    return s > pText_ && s <= size_ && size_ - s >= 6u * numStats(c);
}

// The state of sym in ctx (which has several); 0 when the model is inconsistent.
std::uint32_t PpmModel::findSymbol(std::uint32_t ctx, unsigned sym) {
    std::uint32_t p = stats(ctx);
    for (unsigned n = numStats(ctx); n != 0; --n, p += 6)
        if (symbol(p) == sym) return p;
    return 0;
}

// ---- range decoder ----

void PpmModel::coderInit() {
    low_ = code_ = 0;
    range_ = 0xFFFFFFFFu;
    coderError_ = false;
    for (int i = 0; i < 4; ++i) code_ = (code_ << 8) | nextByte();
}

// Divides the range by the total and gives code_'s position within it. It returns false for a zero
// total, a zero range or a count past the total.
bool PpmModel::currentCount(std::uint32_t& count) {
    if (scale_ == 0) return false;
    range_ /= scale_;
    if (range_ == 0) return false;
    count = (code_ - low_) / range_;
    return count < scale_;
}

void PpmModel::coderNormalize() {
    for (;;) {
        // While low and low + range differ in the top byte but range is below kBot, range is cut
        // back to the next kBot boundary above low, so shifting can go on.
        if ((low_ ^ (low_ + range_)) >= kTop) {
            if (range_ >= kBot) break;
            range_ = (0u - low_) & (kBot - 1);
        }
        if (range_ == 0) {
            // Only a corrupt stream gets here; without this the loop would never end.
            coderError_ = true;
            return;
        }
        code_ = (code_ << 8) | nextByte();
        range_ <<= 8;
        low_ <<= 8;
    }
}

// ---- sub-allocator ----

bool PpmModel::startSubAllocator(std::uint32_t megabytes) {
    std::uint32_t size = megabytes << 20;
    if (size == size_ && heap_ != nullptr) return true;
    heapOwner_.reset();
    heap_ = nullptr;
    size_ = 0;
    auto* p = static_cast<std::uint8_t*>(std::calloc(size + kSlack, 1));
    if (p == nullptr) return false;
    heapOwner_.reset(p);
    heap_ = p;
    size_ = size;
    return true;
}

void PpmModel::initSubAllocator() {
    std::memset(freeList_, 0, sizeof freeList_);
    pText_ = 0;
    // The heap splits into a text area at the bottom, about an eighth of it, and a units area of
    // whole units above. States are taken from loUnit_ upward and contexts from hiUnit_ downward
    // until they meet.
    std::uint32_t size2 = kUnit * (size_ / 8 / kUnit * 7);
    std::uint32_t size1 = size_ - size2;
    unitsStart_ = loUnit_ = size1;
    hiUnit_ = loUnit_ + size2;
    glueCount_ = 0;
    // Zeroes the slack, so the sentinel past size_ never carries the free stamp.
    std::memset(heap_ + size_, 0, kSlack);
}

// Free lists are singly linked through each block's first 4 bytes, and 0 ends a list; the text
// area keeps units off offset 0.
void PpmModel::insertNode(std::uint32_t p, int index) {
    store32(p, freeList_[index]);
    freeList_[index] = p;
}

std::uint32_t PpmModel::removeNode(int index) {
    std::uint32_t p = freeList_[index];
    freeList_[index] = load32(p);
    return p;
}

// Keeps the first part, in the newIndex class, and frees the rest in one or two pieces. Cutting 6
// units to 2 frees an exact 4-unit block; cutting to 1 leaves 5, freed as 4 units and then 1.
void PpmModel::splitBlock(std::uint32_t p, int oldIndex, int newIndex) {
    int diff = index2Units_[oldIndex] - index2Units_[newIndex];
    p += index2Units_[newIndex] * kUnit;
    int i = units2Index_[diff - 1];
    if (index2Units_[i] != diff) {
        insertNode(p, --i);
        p += index2Units_[i] * kUnit;
        diff -= index2Units_[i];
    }
    insertNode(p, units2Index_[diff - 1]);
}

// Free blocks as a list through their unit headers: stamp (0xFFFF when free), unit count,
// next, prev.
void PpmModel::glueFreeBlocks() {
    const std::uint32_t head = size_ + kUnit;
    auto stamp = [&](std::uint32_t b) { return load16(b); };
    auto nu = [&](std::uint32_t b) { return load16(b + 2); };
    auto next = [&](std::uint32_t b) { return load32(b + 4); };
    auto prev = [&](std::uint32_t b) { return load32(b + 8); };
    auto setNext = [&](std::uint32_t b, std::uint32_t v) { store32(b + 4, v); };
    auto setPrev = [&](std::uint32_t b, std::uint32_t v) { store32(b + 8, v); };
    auto unlink = [&](std::uint32_t b) {
        setNext(prev(b), next(b));
        setPrev(next(b), prev(b));
    };

    // A zero stamp at the start of the unused gap stops the merge from running into it.
    if (loUnit_ != hiUnit_) heap_[loUnit_] = 0;
    // The list head is a node in the slack just past size_, so an empty list simply points to
    // itself.
    setNext(head, head);
    setPrev(head, head);
    for (int i = 0; i < kIndexes; ++i) {
        while (freeList_[i] != 0) {
            std::uint32_t p = removeNode(i);
            std::uint32_t n = next(head);
            setPrev(p, head);
            setNext(p, n);
            setNext(head, p);
            setPrev(n, p);
            store16(p, 0xFFFF);
            store16(p + 2, index2Units_[i]);
        }
    }
    // Each free block absorbs the blocks right after it while they are free (stamp 0xFFFF), inside
    // the heap, and the sum still fits in 16 bits.
    for (std::uint32_t p = next(head); p != head; p = next(p)) {
        for (;;) {
            std::uint32_t p1 = p + nu(p) * kUnit;
            if (p1 > size_ || stamp(p1) != 0xFFFF || int(nu(p)) + nu(p1) >= 0x10000) break;
            unlink(p1);
            store16(p + 2, static_cast<std::uint16_t>(nu(p) + nu(p1)));
        }
    }
    std::uint32_t p;
    // Merged blocks go back to the free lists in 128-unit pieces. A remainder with no class of its
    // own becomes the next class down plus the rest, so 5 units become 4 units and 1 unit.
    while ((p = next(head)) != head) {
        unlink(p);
        int sz = nu(p);
        for (; sz > 128; sz -= 128, p += 128 * kUnit) insertNode(p, kIndexes - 1);
        int i = units2Index_[sz - 1];
        if (index2Units_[i] != sz) {
            int k = sz - index2Units_[--i];
            insertNode(p + (sz - k) * kUnit, k - 1);
        }
        insertNode(p, i);
    }
}

// Glue runs when glueCount_ is 0. It is then set to 255 and counts down on each search that finds
// no larger block, so blocks are merged again only after 255 such searches.
std::uint32_t PpmModel::allocUnitsRare(int index) {
    if (glueCount_ == 0) {
        glueCount_ = 255;
        glueFreeBlocks();
        if (freeList_[index] != 0) return removeNode(index);
    }
    int i = index;
    do {
        if (++i == kIndexes) {
            --glueCount_;
            std::uint32_t bytes = index2Units_[index] * kUnit;
            // As a last resort the block is cut from the bottom of the units area, and only if the
            // text area stays strictly below it. A 0 result means no memory, which callers answer
            // by restarting the model.
            if (std::int64_t(unitsStart_) - std::int64_t(pText_) > std::int64_t(bytes)) {
                unitsStart_ -= bytes;
                return unitsStart_;
            }
            return 0;
        }
    } while (freeList_[i] == 0);
    std::uint32_t r = removeNode(i);
    splitBlock(r, i, index);
    return r;
}

// Tries the exact class's list first, then the gap above loUnit_, then allocUnitsRare.
std::uint32_t PpmModel::allocUnits(int units) {
    int index = units2Index_[units - 1];
    if (freeList_[index] != 0) return removeNode(index);
    std::uint32_t bytes = index2Units_[index] * kUnit;
    if (hiUnit_ - loUnit_ >= bytes) {
        std::uint32_t r = loUnit_;
        loUnit_ += bytes;
        return r;
    }
    return allocUnitsRare(index);
}

// Contexts take one unit from the top of the gap, growing down toward the states.
std::uint32_t PpmModel::allocContext() {
    if (hiUnit_ != loUnit_) return hiUnit_ -= kUnit;
    if (freeList_[0] != 0) return removeNode(0);
    return allocUnitsRare(0);
}

// Grows a block by one unit; when both counts share a class, the block already has room. Going
// from 3 to 4 units moves to the 4-unit class, while 5 to 6 stays in place. It returns 0 on
// failure and keeps the old block.
std::uint32_t PpmModel::expandUnits(std::uint32_t old, int oldUnits) {
    if (oldUnits >= 128) return 0;
    int i0 = units2Index_[oldUnits - 1], i1 = units2Index_[oldUnits];
    if (i0 == i1) return old;
    std::uint32_t p = allocUnits(oldUnits + 1);
    if (p != 0) {
        std::memmove(heap_ + p, heap_ + old, oldUnits * kUnit);
        insertNode(old, i0);
    }
    return p;
}

// Moves the data to a free block of the smaller class if one is ready; otherwise it frees the tail
// in place.
std::uint32_t PpmModel::shrinkUnits(std::uint32_t old, int oldUnits, int newUnits) {
    int i0 = units2Index_[oldUnits - 1], i1 = units2Index_[newUnits - 1];
    if (i0 == i1) return old;
    if (freeList_[i1] != 0) {
        std::uint32_t p = removeNode(i1);
        std::memmove(heap_ + p, heap_ + old, newUnits * kUnit);
        insertNode(old, i0);
        return p;
    }
    splitBlock(old, i0, i1);
    return old;
}

// ---- model ----

void PpmModel::clearMask() {
    escCount_ = 1;
    std::memset(charMask_, 0, sizeof charMask_);
}

void PpmModel::restartModel() {
    std::memset(charMask_, 0, sizeof charMask_);
    initSubAllocator();
    // initRL_ is -min(maxOrder, 12) - 1, for example -7 at order 6; runLength_ restarts from it.
    initRL_ = -(maxOrder_ < 12 ? maxOrder_ : 12) - 1;
    std::uint32_t ctx = allocContext();
    minContext_ = maxContext_ = ctx;
    setSuffix(ctx, 0);
    orderFall_ = maxOrder_;
    // The root context holds all 256 symbols at frequency 1, so every byte can be decoded from it.
    setNumStats(ctx, 256);
    setSummFreq(ctx, 257);
    std::uint32_t st = allocUnits(128);
    foundState_ = st;
    setStats(ctx, st);
    runLength_ = initRL_;
    prevSuccess_ = 0;
    for (unsigned i = 0; i < 256; ++i) {
        symbol(st + 6 * i) = static_cast<std::uint8_t>(i);
        freq(st + 6 * i) = 1;
        setSuccessor(st + 6 * i, 0);
    }
    for (int i = 0; i < 128; ++i) {
        // Each frequency row fills its first 8 entries from kInitBinEsc divided by row + 2, then
        // copies them over the other 56.
        for (int k = 0; k < 8; ++k) binSumm_[i][k] = static_cast<std::uint16_t>(kBinScale - kInitBinEsc[k] / (i + 2));
        for (int m = 8; m < 64; m += 8) std::memcpy(&binSumm_[i][m], &binSumm_[i][0], 8 * sizeof binSumm_[i][0]);
    }
    // The 25 SEE rows start at 10, 15, 20 and so on.
    for (int i = 0; i < 25; ++i)
        for (auto& s : see2_[i]) s.init(5 * i + 10);
}

void PpmModel::startModel(int maxOrder) {
    escCount_ = 1;
    maxOrder_ = maxOrder;
    restartModel();
    // ns2BSIndex_ maps a suffix's state count minus 1 to 0 for 1 state, 2 for 2 states, 4 for 3 to
    // 11 states and 6 for more.
    ns2BSIndex_[0] = 2 * 0;
    ns2BSIndex_[1] = 2 * 1;
    std::memset(ns2BSIndex_ + 2, 2 * 2, 9);
    std::memset(ns2BSIndex_ + 11, 2 * 3, 256 - 11);
    int i = 0;
    for (; i < 3; ++i) ns2Index_[i] = static_cast<std::uint8_t>(i);
    // ns2Index_ is 0, 1, 2 for the first three entries, then rises by 1 over runs that lengthen by
    // one: one 3, two 4s, three 5s and so on.
    for (int m = i, k = 1, step = 1; i < 256; ++i) {
        ns2Index_[i] = static_cast<std::uint8_t>(m);
        if (--k == 0) {
            k = ++step;
            ++m;
        }
    }
    // hb2Flag_ is 0 for symbols below 0x40 and 8 for the rest; it is a column offset in binSumm_
    // and see2_.
    std::memset(hb2Flag_, 0, 0x40);
    std::memset(hb2Flag_ + 0x40, 0x08, 0x100 - 0x40);
    // With shift at kPeriodBits, update() never changes dummySee2_.
    dummySee2_.shift = kPeriodBits;
    dummySee2_.summ = 0;
    dummySee2_.count = 64;
}

// Walks from minContext_ through its suffixes, stacking states whose successor still points into
// the text (upBranch) until one leads to a real context. It then builds a chain of one-state
// contexts for the next text symbol and links each stacked state to its new context. skip leaves
// foundState_ off the stack, and p1 is a state already found in the first suffix; the result is 0
// on any inconsistency or when memory is full.
std::uint32_t PpmModel::createSuccessors(bool skip, std::uint32_t p1) {
    std::uint32_t pc = minContext_;
    std::uint32_t upBranch = successor(foundState_);
    std::uint32_t ps[kMaxO];
    int n = 0;
    std::uint32_t p = 0;
    const unsigned fsSymbol = symbol(foundState_);
    bool enterAtCheck = false;
    if (!skip) {
        ps[n++] = foundState_;
        if (suffix(pc) == 0) goto noLoop;
    }
    if (p1 != 0) {
        p = p1;
        pc = suffix(pc);
        enterAtCheck = true;
    }
    do {
        if (!enterAtCheck) {
            pc = suffix(pc);
            if (!validContext(pc)) return 0;
            if (numStats(pc) != 1) {
                p = findSymbol(pc, fsSymbol);
                if (p == 0) return 0;
            } else {
                p = oneState(pc);
            }
        }
        enterAtCheck = false;
        if (successor(p) != upBranch) {
            pc = successor(p);
            break;
        }
        // ps holds at most kMaxO states, and a deeper walk is treated as inconsistent.
        if (n >= kMaxO) return 0;
        ps[n++] = p;
    } while (suffix(pc) != 0);
noLoop:
    if (n == 0) return pc;
    if (upBranch >= size_ || !validContext(pc)) return 0;
    // The byte at upBranch is the symbol that followed in the text, and upBranch + 1 is where its
    // successor chain continues.
    std::uint8_t upSymbol = heap_[upBranch];
    std::uint32_t upSuccessor = upBranch + 1;
    std::uint8_t upFreq;
    if (numStats(pc) != 1) {
        p = findSymbol(pc, upSymbol);
        if (p == 0) return 0;
        unsigned cf = freq(p) - 1u;
        unsigned s0 = summFreq(pc) - numStats(pc) - cf;
        if (s0 == 0) return 0;
        // The new states' frequency comes from the symbol's share of its parent, with cf = freq -
        // 1 and s0 the rest of the total. cf 3 and s0 10 give 1 + (15 > 10) = 2.
        upFreq = static_cast<std::uint8_t>(1 + ((2 * cf <= s0) ? (5 * cf > s0) : ((2 * cf + 3 * s0 - 1) / (2 * s0))));
    } else {
        upFreq = freq(oneState(pc));
    }
    do {
        std::uint32_t c = allocContext();
        if (c == 0) return 0;
        setNumStats(c, 1);
        std::uint32_t os = oneState(c);
        symbol(os) = upSymbol;
        freq(os) = upFreq;
        setSuccessor(os, upSuccessor);
        setSuffix(c, pc);
        setSuccessor(ps[--n], c);
        pc = c;
    } while (n != 0);
    return pc;
}

// First bumps the found symbol in the suffix context if its frequency is below kMaxFreq / 4; at
// full order it only builds successors. Otherwise it writes the symbol into the text, makes sure
// the found state has a successor, and adds the symbol to every context from maxContext_ down to
// minContext_, where it had escaped. Any failure restarts the model with escCount_ at 0, which
// makes decodeChar clear the mask.
void PpmModel::updateModel() {
    const std::uint8_t fsSymbol = symbol(foundState_);
    const std::uint8_t fsFreq = freq(foundState_);
    std::uint32_t fsSuccessor = successor(foundState_);
    std::uint32_t p = 0;
    std::uint32_t pc;
    if (fsFreq < kMaxFreq / 4 && (pc = suffix(minContext_)) != 0) {
        if (numStats(pc) != 1) {
            p = stats(pc);
            if (symbol(p) != fsSymbol) {
                p = findSymbol(pc, fsSymbol);
                if (p == 0) goto restart;
                // Moves the symbol one place forward once it reaches its predecessor's frequency,
                // keeping the states roughly sorted by frequency.
                if (freq(p) >= freq(p - 6)) {
                    swapStates(p, p - 6);
                    p -= 6;
                }
            }
            if (freq(p) < kMaxFreq - 9) {
                freq(p) += 2;
                setSummFreq(pc, summFreq(pc) + 2);
            }
        } else {
            p = oneState(pc);
            freq(p) += freq(p) < 32;
        }
    }
    if (orderFall_ == 0) {
        minContext_ = maxContext_ = createSuccessors(true, p);
        if (minContext_ == 0) goto restart;
        setSuccessor(foundState_, minContext_);
        return;
    }
    {
        heap_[pText_++] = fsSymbol;
        std::uint32_t succ = pText_;
        // The text area ran into the units, so the model restarts.
        if (pText_ >= unitsStart_) goto restart;
        if (fsSuccessor != 0) {
            if (fsSuccessor <= pText_) {
                fsSuccessor = createSuccessors(false, p);
                if (fsSuccessor == 0) goto restart;
            }
            if (--orderFall_ == 0) {
                succ = fsSuccessor;
                pText_ -= (maxContext_ != minContext_);
            }
        } else {
            setSuccessor(foundState_, succ);
            fsSuccessor = minContext_;
        }
        unsigned ns = numStats(minContext_);
        unsigned s0 = summFreq(minContext_) - ns - (fsFreq - 1u);
        for (pc = maxContext_; pc != minContext_; pc = suffix(pc)) {
            if (!validContext(pc)) goto restart;
            unsigned ns1 = numStats(pc);
            if (ns1 != 1) {
                // A stats array takes (n + 1) / 2 units, so one with an even count is full and
                // grows by a unit first.
                if ((ns1 & 1) == 0) {
                    std::uint32_t st = expandUnits(stats(pc), static_cast<int>(ns1 >> 1));
                    if (st == 0) goto restart;
                    setStats(pc, st);
                }
                unsigned sf = summFreq(pc);
                sf += (2 * ns1 < ns) + 2 * ((4 * ns1 <= ns) & (sf <= 8 * ns1));
                setSummFreq(pc, sf);
            } else {
                // A one-state context becomes a two-state array. Its state moves into a new unit,
                // with its frequency doubled while below 30 and otherwise set to kMaxFreq - 4.
                std::uint32_t st = allocUnits(1);
                if (st == 0) goto restart;
                copyState(st, oneState(pc));
                setStats(pc, st);
                if (freq(st) < kMaxFreq / 4 - 1)
                    freq(st) = static_cast<std::uint8_t>(freq(st) * 2);
                else
                    freq(st) = kMaxFreq - 4;
                setSummFreq(pc, freq(st) + initEsc_ + (ns > 3));
            }
            // The new symbol's frequency comes from its weight against this context's total.
            // fsFreq 2, total 20 and s0 30 give cf 104 and sf 50, so cf = 1 + 1 + 0 = 2 and the
            // total grows by 3.
            unsigned cf = 2u * fsFreq * (summFreq(pc) + 6u);
            unsigned sf = s0 + summFreq(pc);
            if (cf < 6 * sf) {
                cf = 1 + (cf > sf) + (cf >= 4 * sf);
                setSummFreq(pc, summFreq(pc) + 3);
            } else {
                cf = 4 + (cf >= 9 * sf) + (cf >= 12 * sf) + (cf >= 15 * sf);
                setSummFreq(pc, summFreq(pc) + cf);
            }
            std::uint32_t np = stats(pc) + ns1 * 6;
            setSuccessor(np, succ);
            symbol(np) = fsSymbol;
            freq(np) = static_cast<std::uint8_t>(cf);
            setNumStats(pc, ++ns1);
        }
        maxContext_ = minContext_ = fsSuccessor;
        return;
    }
restart:
    restartModel();
    escCount_ = 0;
}

// Moves the found state to the front and adds 4, then halves every frequency, rounding up unless
// orderFall_ is 0, and re-sorts by insertion; 7 becomes 4 or 3. States that fall to 0 are dropped
// from the end and the array shrinks, and a context left with one state becomes a one-state
// context.
void PpmModel::rescale(std::uint32_t ctx) {
    int oldNS = numStats(ctx);
    int i = oldNS - 1;
    std::uint32_t base = stats(ctx);
    for (std::uint32_t p = foundState_; p != base; p -= 6) swapStates(p, p - 6);
    freq(base) += 4;
    setSummFreq(ctx, summFreq(ctx) + 4);
    int escFreq = summFreq(ctx) - freq(base);
    int adder = orderFall_ != 0;
    std::uint32_t p = base;
    freq(p) = static_cast<std::uint8_t>((freq(p) + adder) >> 1);
    unsigned sum = freq(p);
    do {
        p += 6;
        escFreq -= freq(p);
        freq(p) = static_cast<std::uint8_t>((freq(p) + adder) >> 1);
        sum += freq(p);
        if (freq(p) > freq(p - 6)) {
            std::uint8_t tmp[6];
            std::memcpy(tmp, heap_ + p, 6);
            std::uint32_t p1 = p;
            do {
                copyState(p1, p1 - 6);
                p1 -= 6;
            } while (p1 != base && tmp[1] > freq(p1 - 6));
            std::memcpy(heap_ + p1, tmp, 6);
        }
    } while (--i);
    setSummFreq(ctx, sum);
    // The states stay sorted in descending order, so zeros gather at the end and are counted from
    // there.
    if (freq(p) == 0) {
        do {
            ++i;
            p -= 6;
        } while (freq(p) == 0);
        escFreq += i;
        setNumStats(ctx, numStats(ctx) - i);
        if (numStats(ctx) == 1) {
            std::uint8_t tmp[6];
            std::memcpy(tmp, heap_ + base, 6);
            do {
                // The lone state's frequency is halved, rounding up, as often as the escape weight
                // halves while it is above 1.
                tmp[1] = static_cast<std::uint8_t>(tmp[1] - (tmp[1] >> 1));
                escFreq >>= 1;
            } while (escFreq > 1);
            freeUnits(base, (oldNS + 1) >> 1);
            foundState_ = oneState(ctx);
            std::memcpy(heap_ + foundState_, tmp, 6);
            return;
        }
    }
    // Half the escape weight, rounded up, goes back into the total.
    escFreq -= escFreq >> 1;
    setSummFreq(ctx, summFreq(ctx) + escFreq);
    int n0 = (oldNS + 1) >> 1, n1 = (numStats(ctx) + 1) >> 1;
    if (n0 != n1) setStats(ctx, shrinkUnits(base, n0, n1));
    foundState_ = stats(ctx);
}

// Called after a decodeSymbol1 hit past the first state: adds 4, and swaps with the predecessor if
// the state now outranks it.
void PpmModel::update1(std::uint32_t ctx, std::uint32_t p) {
    foundState_ = p;
    freq(p) += 4;
    setSummFreq(ctx, summFreq(ctx) + 4);
    if (freq(p) > freq(p - 6)) {
        swapStates(p, p - 6);
        foundState_ = p -= 6;
        if (freq(p) > kMaxFreq) rescale(ctx);
    }
}

// Called after decodeSymbol2 finds a symbol; incrementing escCount_ unmasks every character for
// the next symbol.
void PpmModel::update2(std::uint32_t ctx, std::uint32_t p) {
    foundState_ = p;
    freq(p) += 4;
    setSummFreq(ctx, summFreq(ctx) + 4);
    if (freq(p) > kMaxFreq) rescale(ctx);
    ++escCount_;
    runLength_ = initRL_;
}

// The first state, the most frequent, is tested alone, and prevSuccess_ marks a hit worth more
// than half the total. Otherwise frequencies are summed until they pass count. Running out means
// an escape, which masks every symbol of this context and leaves foundState_ at 0.
bool PpmModel::decodeSymbol1(std::uint32_t ctx) {
    scale_ = summFreq(ctx);
    std::uint32_t p = stats(ctx);
    std::uint32_t count;
    if (!currentCount(count)) return false;
    unsigned hiCnt = freq(p);
    if (count < hiCnt) {
        highCount_ = hiCnt;
        prevSuccess_ = 2 * hiCnt > scale_;
        runLength_ += prevSuccess_;
        foundState_ = p;
        hiCnt += 4;
        freq(p) = static_cast<std::uint8_t>(hiCnt);
        setSummFreq(ctx, summFreq(ctx) + 4);
        if (hiCnt > kMaxFreq) rescale(ctx);
        lowCount_ = 0;
        return true;
    }
    // hiBitsFlag_ is set from the previous found state, so one must exist.
    if (foundState_ == 0) return false;
    prevSuccess_ = 0;
    int i = numStats(ctx) - 1;
    while ((hiCnt += freq(p += 6)) <= count) {
        if (--i == 0) {
            hiBitsFlag_ = hb2Flag_[symbol(foundState_)];
            lowCount_ = hiCnt;
            charMask_[symbol(p)] = escCount_;
            i = (numMasked_ = numStats(ctx)) - 1;
            foundState_ = 0;
            do {
                p -= 6;
                charMask_[symbol(p)] = escCount_;
            } while (--i);
            highCount_ = scale_;
            return true;
        }
    }
    highCount_ = hiCnt;
    lowCount_ = hiCnt - freq(p);
    update1(ctx, p);
    return true;
}

void PpmModel::decodeBinSymbol(std::uint32_t ctx) {
    std::uint32_t rs = oneState(ctx);
    hiBitsFlag_ = hb2Flag_[symbol(foundState_)];
    // The row is the state's frequency minus 1. The column adds prevSuccess_, the suffix's
    // state-count class, the previous symbol's flag, twice this symbol's flag, and 0x20 when
    // runLength_ is negative.
    std::uint16_t& bs = binSumm_[freq(rs) - 1][prevSuccess_ + ns2BSIndex_[numStats(suffix(ctx)) - 1] + hiBitsFlag_ +
                                               2 * hb2Flag_[symbol(rs)] + ((runLength_ >> 26) & 0x20)];
    // A hit adds 128 minus about bs/128 to bs, and a miss takes about bs/128 off. bs 8192 becomes
    // 8256 on a hit and 8128 on a miss.
    if (currentShiftCount(kTotBits) < bs) {
        foundState_ = rs;
        freq(rs) += freq(rs) < 128;
        lowCount_ = 0;
        highCount_ = bs;
        bs = static_cast<std::uint16_t>(bs + kInterval - ((bs + (1 << (kPeriodBits - 2))) >> kPeriodBits));
        prevSuccess_ = 1;
        ++runLength_;
    } else {
        lowCount_ = bs;
        bs = static_cast<std::uint16_t>(bs - ((bs + (1 << (kPeriodBits - 2))) >> kPeriodBits));
        highCount_ = kBinScale;
        // A miss also sets the initial escape for new contexts from the top bits of bs.
        initEsc_ = kExpEscape[bs >> 10];
        numMasked_ = 1;
        charMask_[symbol(rs)] = escCount_;
        prevSuccess_ = 0;
        foundState_ = 0;
    }
}

// Picks the SEE cell for an escape from a context with diff unmasked states. The row comes from
// ns2Index_[diff - 1], plus 1 when diff is below the suffix's state count minus this one's, 2 when
// the total is under 11 per state, 4 when more states are masked than remain, and hiBitsFlag_. A
// full 256-state context uses dummySee2_ with escape weight 1.
PpmModel::See2* PpmModel::makeEscFreq2(std::uint32_t ctx, int diff) {
    unsigned ns = numStats(ctx);
    if (ns != 256) {
        See2* s = see2_[ns2Index_[diff - 1]] + (diff < int(numStats(suffix(ctx))) - int(ns)) +
                  2 * (summFreq(ctx) < 11 * ns) + 4 * (numMasked_ > diff) + hiBitsFlag_;
        scale_ = s->mean();
        return s;
    }
    scale_ = 1;
    return &dummySee2_;
}

// Uses the escape weight first, then adds the unmasked frequencies to scale_. A count below their
// sum finds the symbol; otherwise it is an escape.
bool PpmModel::decodeSymbol2(std::uint32_t ctx) {
    int unmasked = numStats(ctx) - numMasked_;
    if (unmasked <= 0) return false;
    See2* see = makeEscFreq2(ctx, unmasked);
    const std::uint8_t* const h = heap_;
    const std::uint8_t esc = escCount_;
    const std::uint32_t first = stats(ctx);
    const std::uint32_t end = first + 6u * numStats(ctx);
    // One pass sums what the escape leaves; a second finds the symbol only when there is one.
    unsigned hiCnt = 0;
    std::uint32_t p = first;
    for (; p < end; p += 6)
        if (charMask_[h[p]] != esc) hiCnt += h[p + 1];
    scale_ += hiCnt;
    std::uint32_t count;
    if (!currentCount(count)) return false;
    if (count < hiCnt) {
        unsigned sum = 0;
        for (p = first;; p += 6) {
            if (charMask_[h[p]] == esc) continue;
            sum += h[p + 1];
            if (sum > count) break;
        }
        highCount_ = sum;
        lowCount_ = sum - h[p + 1];
        see->update();
        update2(ctx, p);
    } else {
        lowCount_ = hiCnt;
        highCount_ = scale_;
        for (p = first; p < end; p += 6) charMask_[heap_[p]] = esc;
        // An escape adds the whole total to the SEE cell and masks every symbol of this context
        // for the next suffix.
        see->summ = static_cast<std::uint16_t>(see->summ + scale_);
        numMasked_ = numStats(ctx);
    }
    return true;
}

// In the flag byte, 0x20 resets the model and is followed by a memory size byte, 0x40 brings a new
// escape character, and the low 5 bits give the order. Without a reset the old model goes on, so
// one must exist.
PpmModel::InitResult PpmModel::init(BitReader& br, int& escChar) {
    br_ = &br;
    int flags = static_cast<int>(br.bits(8));
    bool reset = (flags & 0x20) != 0;
    unsigned megabytes = 0;
    if (reset)
        megabytes = br.bits(8);
    else if (heap_ == nullptr || minContext_ == 0)
        return InitResult::BadData;
    if (flags & 0x40) escChar = static_cast<int>(br.bits(8));
    coderInit();
    if (reset) {
        int maxOrder = (flags & 0x1f) + 1;
        // Orders above 16 are spread out, so a field of 20 gives 21 and then 16 + 5·3 = 31.
        if (maxOrder > 16) maxOrder = 16 + (maxOrder - 16) * 3;
        // Order 1, from a field of 0, is refused and leaves no model, so a later block without a
        // reset is refused too.
        if (maxOrder == 1) {
            minContext_ = 0;
            return InitResult::BadData;
        }
        // The size byte counts megabytes minus one.
        if (!startSubAllocator(megabytes + 1)) {
            minContext_ = 0;
            return InitResult::NoMemory;
        }
        startModel(maxOrder);
    }
    return minContext_ != 0 ? InitResult::Ok : InitResult::BadData;
}

int PpmModel::decodeChar() {
    if (coderError_) return -1;
    if (!validContext(minContext_)) return -1;
    if (numStats(minContext_) != 1) {
        if (!validStats(minContext_)) return -1;
        if (!decodeSymbol1(minContext_)) return -1;
    } else {
        unsigned f = freq(oneState(minContext_));
        // The frequency must index one of binSumm_'s 128 rows, and decodeBinSymbol reads the
        // suffix and the previous found state.
        if (f == 0 || f > 128 || !validContext(suffix(minContext_)) || foundState_ == 0) return -1;
        decodeBinSymbol(minContext_);
    }
    coderDecode();
    while (foundState_ == 0) {
        coderNormalize();
        do {
            ++orderFall_;
            minContext_ = suffix(minContext_);
            if (!validContext(minContext_)) return -1;
        } while (numStats(minContext_) == numMasked_);
        if (!validStats(minContext_) || !decodeSymbol2(minContext_)) return -1;
        coderDecode();
    }
    if (coderError_) return -1;
    int sym = symbol(foundState_);
    std::uint32_t succ = successor(foundState_);
    // At full order, with a successor that is a real context above the text area, the model moves
    // there without an update.
    if (orderFall_ == 0 && succ > pText_) {
        minContext_ = maxContext_ = succ;
    } else {
        updateModel();
        if (escCount_ == 0) clearMask();
    }
    coderNormalize();
    return coderError_ ? -1 : sym;
}

}  // namespace unrar::rar29
