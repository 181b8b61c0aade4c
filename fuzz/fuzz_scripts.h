// The scripts of the fuzz targets that play a fixed story, shared with the program that makes the
// seed corpora: the saves among the seeds stand in them.
#pragma once

namespace tavrin::fuzz {

// Messages long enough to type out, with a sound, a voice and music on the way.
inline constexpr char kSettingsScript[] =
    "@music Bgm/bgm.wav\n"
    "雪の降る夜、駅前の広場で彼女は立ち止まった。\n"
    "「ねえ、覚えてる？」\n"
    "\n"
    "@se Dat/Sud/se.wav\n"
    "@voice Voice/v.wav\n"
    "答えの代わりに、白い息がふたりの間を流れていく。\n"
    "\n"
    "三つめの台詞。\n"
    "\n"
    "四つめの台詞。\n";

// Messages to stand at, sprites, snow, music and a choice.
inline constexpr char kSaveScript[] =
    "@scene Dat/Img/bg.bmp clear\n"
    "@music Bgm/bgm.wav\n"
    "@show 0 Dat/Img/chara.bmp 320\n"
    "一つめの台詞。\n"
    "\n"
    "@show 3 Dat/Img/chara.bmp 120\n"
    "@date 12 24\n"
    "二つめの台詞。\n"
    "\n"
    "@snow on\n"
    "三つめの台詞。\n"
    "\n"
    "@choice\n"
    "  \"行く\" Dat/Scr/001.dat\n"
    "  \"戻る\" Dat/Scr/000.dat\n"
    "@end\n";

// Every command once, most with an effect.
inline constexpr char kEveryCommandScript[] =
    "@music Bgm/bgm.wav\n"
    "@scene Dat/Img/bg.bmp clear fadewhite\n"
    "@snow on\n"
    "@date 12 23 wait\n"
    "@show 0 Dat/Img/chara.bmp 320 from-below\n"
    "@voice Voice/v.wav\n"
    "最初の台詞。\\nもう一行。\n"
    "\n"
    "@se Dat/Sud/se.wav\n"
    "@change 0 Dat/Img/chara.bmp crossfade\n"
    "@move 0 200 ease-out\n"
    "@charfx 0 negative\n"
    "@show 5 Dat/Img/missing.bmp -300 from-center\n"
    "@screenfx flash\n"
    "@bgfx shake\n"
    "二つめの台詞。\n"
    "\n"
    "@bg Dat/Img/bg.bmp clockwipe\n"
    "@plain white keep wavedown\n"
    "@remove 0 to-left\n"
    "@remove 5 fade\n"
    "@stopmusic\n"
    "@movie Movie/none.mpg skippable\n"
    "@nop\n"
    "@snow off\n"
    "三つめの台詞。\n"
    "\n"
    "@choice\n"
    "  \"一\" Dat/Scr/001.dat\n"
    "  \"二\" Dat/Scr/000.dat\n"
    "@end\n";

}  // namespace tavrin::fuzz
