// Build step: the land outlines of Natural Earth's 1:110m land (public
// domain, as the npm package world-atlas ships them in TopoJSON) written out
// as C++ arrays, so the flight report draws coastlines with no file or
// network at run time.
//
//   node LandOutlinesFromTopology.mjs land-110m.json LandOutlines.cpp

import { readFileSync, writeFileSync } from "node:fs";

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error("usage: node LandOutlinesFromTopology.mjs land-110m.json LandOutlines.cpp");
  process.exit(2);
}
const topology = JSON.parse(readFileSync(input, "utf8"));
const [scaleX, scaleY] = topology.transform.scale;
const [translateX, translateY] = topology.transform.translate;

// Arcs are quantised and delta-encoded: each position is the sum of the
// ones before it, then scaled.
const arcs = topology.arcs.map((arc) => {
  let x = 0, y = 0;
  return arc.map(([dx, dy]) => {
    x += dx;
    y += dy;
    return [x * scaleX + translateX, y * scaleY + translateY];
  });
});

// A ring is a list of arc indices; ~i is arc i walked backwards. Arcs share
// their end points, so each after the first drops its first position.
function ring(indices) {
  const points = [];
  for (const index of indices) {
    const arc = index < 0 ? arcs[~index].slice().reverse() : arcs[index];
    points.push(...(points.length === 0 ? arc : arc.slice(1)));
  }
  return points;
}

const polygons = [];
for (const geometry of topology.objects.land.geometries) {
  const list = geometry.type === "Polygon" ? [geometry.arcs] : geometry.type === "MultiPolygon" ? geometry.arcs : [];
  for (const polygon of list) polygons.push(polygon.map(ring));
}

// Two decimals of a degree is about 1 km: finer than the 1:110m outlines.
const number = (v) => {
  const text = v.toFixed(2);
  return text === "-0.00" ? "0.00" : text;
};
let pointText = "", ringText = "", polygonText = "";
let pointCount = 0, ringCount = 0;
for (const polygon of polygons) {
  polygonText += `    {${ringCount}, ${polygon.length}},\n`;
  for (const points of polygon) {
    ringText += `    {${pointCount}, ${points.length}},\n`;
    for (const [lon, lat] of points) pointText += `    {${number(lon)}f, ${number(lat)}f},\n`;
    pointCount += points.length;
    ++ringCount;
  }
}

writeFileSync(output, `// Made at build time from Natural Earth's 1:110m land outlines (public
// domain) by LandOutlinesFromTopology.mjs. Do not edit.

#include "report/map/LandOutlines.h"

namespace padsim::report {

namespace {

const LandPoint points[] = {
${pointText}};

const LandRing rings[] = {
${ringText}};

const LandPolygon polygons[] = {
${polygonText}};

}  // namespace

std::span<const LandPoint> LandPoints() { return points; }
std::span<const LandRing> LandRings() { return rings; }
std::span<const LandPolygon> LandPolygons() { return polygons; }

}  // namespace padsim::report
`);
console.log(`${polygons.length} land polygons, ${ringCount} rings, ${pointCount} points`);
