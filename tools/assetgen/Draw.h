#pragma once
// Picture recipes, one per kind of picture; table rows point at them.
#include "Asset.h"

namespace assetgen {

// Screens and widgets (DrawUi.cpp).
void drawBackground(cairo_t*, const Job&);  // label: theme; i: animation frame
void drawSolid(cairo_t*, const Job&);
void drawPanel(cairo_t*, const Job&);        // label: optional title
void drawHeaderFrame(cairo_t*, const Job&);  // bands at top and bottom, clear middle
void drawRoundButton(cairo_t*, const Job&);  // label: word or symbol ("%d" is the number)
void drawPillButton(cairo_t*, const Job&);
void drawLevelButton(cairo_t*, const Job&);
void drawVideoBadge(cairo_t*, const Job&);
void drawCloseButton(cairo_t*, const Job&);
void drawArrowButton(cairo_t*, const Job&);
void drawRing(cairo_t*, const Job&);
void drawWordArt(cairo_t*, const Job&);  // label: the words
void drawHangingLantern(cairo_t*, const Job&);
void drawPlayOnRope(cairo_t*, const Job&);
void drawPointingHand(cairo_t*, const Job&);
void drawSliderTrack(cairo_t*, const Job&);
void drawSliderFill(cairo_t*, const Job&);
void drawSliderThumb(cairo_t*, const Job&);
void drawSpeakerButton(cairo_t*, const Job&);  // param 1: crossed out
void drawSettingItem(cairo_t*, const Job&);    // label: symbol

// The bride (DrawBride.cpp); label names the pose geometry ("spa", "makeup", "main", "dress", "icon").
void drawHairBack(cairo_t*, const Job&);
void drawSkin(cairo_t*, const Job&);
void drawEyeWhites(cairo_t*, const Job&);
void drawEyeBalls(cairo_t*, const Job&);
void drawClosedEyes(cairo_t*, const Job&);
void drawHairFront(cairo_t*, const Job&);
void drawDressBody(cairo_t*, const Job&);
void drawDressFace(cairo_t*, const Job&);
void drawAppIcon(cairo_t*, const Job&);  // i: 1 eyes open, 2 eyes shut
void drawGarlandBride(cairo_t*, const Job&);
void drawGarlandHairMiddle(cairo_t*, const Job&);

// Face spa and leg spa pieces (DrawSpa.cpp).
void drawFaceMask(cairo_t*, const Job&);  // i: mask number
void drawDirt(cairo_t*, const Job&);
void drawDirtPatch(cairo_t*, const Job&);
void drawDarkCircle(cairo_t*, const Job&);
void drawStrayHairs(cairo_t*, const Job&);
void drawTowelOnHead(cairo_t*, const Job&);  // i: towel number
void drawTowelThumb(cairo_t*, const Job&);
void drawTowelPanel(cairo_t*, const Job&);  // drawn round the thumbnails' grid
inline constexpr int kTowelCardHeight = 170;
inline constexpr int kTowelThumbHeight = kTowelCardHeight + 28;  // room for a card 14 off the centre
void drawDrop(cairo_t*, const Job&);
void drawBubble(cairo_t*, const Job&);
void drawDot(cairo_t*, const Job&);
void drawFoam(cairo_t*, const Job&);
void drawLongHair(cairo_t*, const Job&);
void drawLegs(cairo_t*, const Job&);
void drawLegHairPatch(cairo_t*, const Job&);
void drawWaxPatch(cairo_t*, const Job&);
void drawWaxStrip(cairo_t*, const Job&);
void drawRedPatch(cairo_t*, const Job&);
void drawCreamBlob(cairo_t*, const Job&);
void drawCreamSpread(cairo_t*, const Job&);
void drawTool(cairo_t*, const Job&);  // label: tool name; param 1: panel tile
void drawClockRound(cairo_t*, const Job&);

// Henna (DrawHenna.cpp); label "hand" or "leg".
void drawHennaSkin(cairo_t*, const Job&);
void drawHennaShadow(cairo_t*, const Job&);
void drawLemonMask(cairo_t*, const Job&);
void drawHennaDesign(cairo_t*, const Job&);  // i: design; colour: black or red
void drawHennaThumb(cairo_t*, const Job&);

// Animation frames (DrawAnim.cpp).
void drawShowerHead(cairo_t*, const Job&);  // i: frame, 1 at rest
void drawShowerPipe(cairo_t*, const Job&);
void drawShowerSwitch(cairo_t*, const Job&);  // param 1: on
void drawHennaShower(cairo_t*, const Job&);

// Dress-up family and hair garland (DrawDress.cpp).
void drawMakeupWorn(cairo_t*, const Job&);  // param: category; label: pose; i: entry
void drawMakeupBackHair(cairo_t*, const Job&);
void drawJewelWorn(cairo_t*, const Job&);       // param: jewellery category; label: pose
void drawDressWorn(cairo_t*, const Job&);       // param: dress-up category 1..4
void drawItemThumb(cairo_t*, const Job&);       // label: family; i: category, j: entry
void drawCategoryButton(cairo_t*, const Job&);  // label: family; i: category
void drawOrnament(cairo_t*, const Job&);        // i: ornament, j: variant
void drawOrnamentButton(cairo_t*, const Job&);

// Particle textures (Particles.cpp).
void drawParticleStar(cairo_t*, const Job&);
void drawParticleSoft(cairo_t*, const Job&);

}  // namespace assetgen
