#pragma once

// 3D output codes shared by profiles and the engine's 3D record. Codes 5 to 9
// are not used.
enum Video3DType {
    NO_3D = 0,
    SBS_LR = 1,
    SBS_LR_HALF = 2,
    SBS_TB = 3,
    SBS_TB_HALF = 4,
    ANAGLYPH_RC_GRAY = 10,
    ANAGLYPH_RC_HALF = 11,
    ANAGLYPH_RC_COLOR = 12,
    ANAGLYPH_RC_DUBOIS = 13,
    ANAGLYPH_GM_GRAY = 14,
    ANAGLYPH_GM_HALF = 15,
    ANAGLYPH_GM_COLOR = 16,
    ANAGLYPH_YB_GRAY = 17,
    ANAGLYPH_YB_HALF = 18,
    ANAGLYPH_YB_COLOR = 19
};
