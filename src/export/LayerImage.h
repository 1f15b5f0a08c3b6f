// A texture layer as the view uploads it, in a PNG.
#pragma once

#include <QByteArray>

#include "model/ModelRecords.h"

// The whole nTexWidth x nTexHeight layer (LayerExists must hold), RGBA with
// straight alpha: the texels of index 0 keep their colour at alpha 0.
QByteArray LayerPng(const MODELSET& set, int layer);
