#pragma once
// Where the bride's face sits in each scene, in design points, so that every layer of it lines up.
#include <string>

#include "Paint.h"

namespace assetgen {

struct Pose {
    std::string name;
    Pt face;        // centre of the face oval
    double rx, ry;  // face oval radii
    double eyeDx;   // eye centres at face.x ± eyeDx
    double eyeY;
    double eyeRx, eyeRy;
    double browY, noseY, mouthY;
    Pt eyeCentre;  // where the eye pair is centred (the eye layers' position)
};

// The pose of a scene by name ("spa", "makeup", "main", "dress"); "spa" when unknown.
const Pose& pose(const std::string& name);
Pt leftEye(const Pose& p);
Pt rightEye(const Pose& p);
// Paths of the face oval and of one eye opening, in design space.
void faceOvalPath(cairo_t* cr, const Pose& p);
void eyeOpeningPath(cairo_t* cr, const Pose& p, Pt eye, double grow);
// Both irises in `colour`, with their pupils and highlights.
void irises(cairo_t* cr, const Pose& p, Rgb colour);

constexpr uint32_t kSkin = 0xF4C7A1;
constexpr uint32_t kHair = 0x2B1A12;

}  // namespace assetgen
