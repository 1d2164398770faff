// PPMd variant H as RAR 2.9 streams use it: the model with its unit sub-allocator laid out in
// 12-byte units addressed by 32-bit offsets (so memory exhaustion, and with it model restarts,
// happen exactly where the encoder had them), and RAR's carry-less range decoder.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "bitreader.h"

namespace unrar::rar29 {

class PpmModel {
public:
    enum class InitResult { Ok, BadData, NoMemory };

    PpmModel();

    // Reads a PPM block header (flags, memory size, escape char) at a byte boundary and starts
    // the range decoder; restarts the model when the header asks for it.
    InitResult init(BitReader& br, int& escChar);

    // The next byte, or -1 when the stream is corrupt.
    int decodeChar();

    // Forgets the model, as a non-solid entry needs.
    void reset() { minContext_ = 0; }

private:
    struct See2 {
        std::uint16_t summ;
        std::uint8_t shift;
        std::uint8_t count;
        void init(int value);
        unsigned mean();
        void update();
    };

    // Range decoder.
    void coderInit();
    std::uint32_t nextByte() { return br_->bits(8); }
    bool currentCount(std::uint32_t& count);
    std::uint32_t currentShiftCount(int shift) { return (code_ - low_) / (range_ >>= shift); }
    void coderDecode() {
        low_ += range_ * lowCount_;
        range_ *= highCount_ - lowCount_;
    }
    void coderNormalize();

    // Heap access.
    std::uint32_t load32(std::uint32_t at) const;
    void store32(std::uint32_t at, std::uint32_t v);
    std::uint16_t load16(std::uint32_t at) const;
    void store16(std::uint32_t at, std::uint16_t v);
    std::uint8_t& symbol(std::uint32_t s) { return heap_[s]; }
    std::uint8_t& freq(std::uint32_t s) { return heap_[s + 1]; }
    std::uint32_t successor(std::uint32_t s) const { return load32(s + 2); }
    void setSuccessor(std::uint32_t s, std::uint32_t v) { store32(s + 2, v); }
    std::uint16_t numStats(std::uint32_t c) const { return load16(c); }
    void setNumStats(std::uint32_t c, unsigned v) { store16(c, static_cast<std::uint16_t>(v)); }
    std::uint16_t summFreq(std::uint32_t c) const { return load16(c + 2); }
    void setSummFreq(std::uint32_t c, unsigned v) { store16(c + 2, static_cast<std::uint16_t>(v)); }
    std::uint32_t stats(std::uint32_t c) const { return load32(c + 4); }
    void setStats(std::uint32_t c, std::uint32_t v) { store32(c + 4, v); }
    std::uint32_t suffix(std::uint32_t c) const { return load32(c + 8); }
    void setSuffix(std::uint32_t c, std::uint32_t v) { store32(c + 8, v); }
    static std::uint32_t oneState(std::uint32_t c) { return c + 2; }
    void copyState(std::uint32_t to, std::uint32_t from);
    void swapStates(std::uint32_t a, std::uint32_t b);
    bool validContext(std::uint32_t c) const { return c > pText_ && c <= size_ - kUnit; }
    bool validStats(std::uint32_t c) const;

    // Sub-allocator.
    static constexpr std::uint32_t kUnit = 12;
    static constexpr int kIndexes = 38;
    bool startSubAllocator(std::uint32_t megabytes);
    void initSubAllocator();
    void insertNode(std::uint32_t p, int index);
    std::uint32_t removeNode(int index);
    void splitBlock(std::uint32_t p, int oldIndex, int newIndex);
    void glueFreeBlocks();
    std::uint32_t allocUnitsRare(int index);
    std::uint32_t allocUnits(int units);
    std::uint32_t allocContext();
    std::uint32_t expandUnits(std::uint32_t old, int oldUnits);
    std::uint32_t shrinkUnits(std::uint32_t old, int oldUnits, int newUnits);
    void freeUnits(std::uint32_t p, int units) { insertNode(p, units2Index_[units - 1]); }

    // Model.
    void startModel(int maxOrder);
    void restartModel();
    void clearMask();
    std::uint32_t createSuccessors(bool skip, std::uint32_t p1);
    void updateModel();
    void rescale(std::uint32_t ctx);
    bool decodeSymbol1(std::uint32_t ctx);
    void decodeBinSymbol(std::uint32_t ctx);
    bool decodeSymbol2(std::uint32_t ctx);
    void update1(std::uint32_t ctx, std::uint32_t p);
    void update2(std::uint32_t ctx, std::uint32_t p);
    See2* makeEscFreq2(std::uint32_t ctx, int diff);
    std::uint32_t findSymbol(std::uint32_t ctx, unsigned sym);

    struct FreeDeleter {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint8_t, FreeDeleter> heapOwner_;
    std::uint8_t* heap_ = nullptr;
    std::uint32_t size_ = 0;  // bytes of the model's memory; 0 before the first reset header
    std::uint32_t freeList_[kIndexes]{};
    std::uint8_t index2Units_[kIndexes]{};
    std::uint8_t units2Index_[128]{};
    int glueCount_ = 0;
    std::uint32_t pText_ = 0, unitsStart_ = 0, loUnit_ = 0, hiUnit_ = 0;

    See2 see2_[25][16]{};
    See2 dummySee2_{};
    std::uint32_t minContext_ = 0, maxContext_ = 0, foundState_ = 0;
    int numMasked_ = 0, initEsc_ = 0, orderFall_ = 0, maxOrder_ = 0, runLength_ = 0, initRL_ = 0;
    std::uint8_t charMask_[256]{};
    std::uint8_t ns2Index_[256]{};
    std::uint8_t ns2BSIndex_[256]{};
    std::uint8_t hb2Flag_[256]{};
    std::uint8_t escCount_ = 0, prevSuccess_ = 0, hiBitsFlag_ = 0;
    std::uint16_t binSumm_[128][64]{};

    BitReader* br_ = nullptr;
    std::uint32_t low_ = 0, code_ = 0, range_ = 0;
    std::uint32_t lowCount_ = 0, highCount_ = 0, scale_ = 0;
    bool coderError_ = false;
};

}  // namespace unrar::rar29
