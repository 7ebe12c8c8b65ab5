// Converts the Natural Earth land polygons carried by the npm package
// "world-atlas" (TopoJSON) into the board's coastline file: rings of map
// coordinates in the 1716 x 568 frame, clipped to the frame with a small
// margin. Run once by hand; the output file is committed and is what the
// board generator reads.
//
//   node tools/geo/extract_coastline.mjs <world-atlas dir> <out file> [land-10m.json]
import fs from 'node:fs';
import path from 'node:path';

const FRAME_W = 1716, FRAME_H = 568;
// Equirectangular window stretched to the frame: lon_w..lon_e, lat_n..lat_s.
const LON_W = -10.5, LON_E = 57.5, LAT_N = 52.0, LAT_S = 19.0;
const MARGIN = 4;          // clip rectangle reaches this far past the frame
const MIN_STEP = 0.6;      // drop points closer than this (pixels) to the last kept one

const [dir, outFile] = process.argv.slice(2);
if (!dir || !outFile) {
  console.error('usage: extract_coastline.mjs <world-atlas dir> <out file>');
  process.exit(2);
}
const source = process.argv[4] || 'land-10m.json';
const topo = JSON.parse(fs.readFileSync(path.join(dir, source), 'utf8'));
const pkg = JSON.parse(fs.readFileSync(path.join(dir, 'package.json'), 'utf8'));

const project = ([lon, lat]) => [
  (lon - LON_W) * FRAME_W / (LON_E - LON_W),
  (LAT_N - lat) * FRAME_H / (LAT_N - LAT_S),
];

// Decode the quantised, delta-encoded arcs.
const [sx, sy] = topo.transform.scale;
const [tx, ty] = topo.transform.translate;
const arcs = topo.arcs.map((arc) => {
  let x = 0, y = 0;
  return arc.map(([dx, dy]) => { x += dx; y += dy; return [x * sx + tx, y * sy + ty]; });
});
const arcPoints = (i) => (i >= 0 ? arcs[i] : arcs[~i].slice().reverse());
const ringPoints = (ring) => {
  const pts = [];
  ring.forEach((a, k) => { const p = arcPoints(a); pts.push(...(k ? p.slice(1) : p)); });
  return pts;
};

// Sutherland-Hodgman against one axis-aligned edge.
function clipEdge(pts, inside, cross) {
  const out = [];
  for (let i = 0; i < pts.length; i++) {
    const a = pts[i], b = pts[(i + 1) % pts.length];
    const ia = inside(a), ib = inside(b);
    if (ia) out.push(a);
    if (ia !== ib) out.push(cross(a, b));
  }
  return out;
}
const lerpAt = (a, b, t) => [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t];
function clipRect(pts, x0, y0, x1, y1) {
  pts = clipEdge(pts, (p) => p[0] >= x0, (a, b) => lerpAt(a, b, (x0 - a[0]) / (b[0] - a[0])));
  if (pts.length) pts = clipEdge(pts, (p) => p[0] <= x1, (a, b) => lerpAt(a, b, (x1 - a[0]) / (b[0] - a[0])));
  if (pts.length) pts = clipEdge(pts, (p) => p[1] >= y0, (a, b) => lerpAt(a, b, (y0 - a[1]) / (b[1] - a[1])));
  if (pts.length) pts = clipEdge(pts, (p) => p[1] <= y1, (a, b) => lerpAt(a, b, (y1 - a[1]) / (b[1] - a[1])));
  return pts;
}

const rings = [];
for (const geom of topo.objects.land.geometries) {
  const polys = geom.type === 'Polygon' ? [geom.arcs] : geom.type === 'MultiPolygon' ? geom.arcs : [];
  for (const poly of polys) {
    for (const ring of poly) {
      let pts = ringPoints(ring).map(project);
      pts = clipRect(pts, -MARGIN, -MARGIN, FRAME_W + MARGIN, FRAME_H + MARGIN);
      if (pts.length < 3) continue;
      const kept = [pts[0]];
      for (const p of pts.slice(1)) {
        const q = kept[kept.length - 1];
        if (Math.hypot(p[0] - q[0], p[1] - q[1]) >= MIN_STEP) kept.push(p);
      }
      if (kept.length < 3) continue;
      let area = 0;
      for (let i = 0; i < kept.length; i++) {
        const a = kept[i], b = kept[(i + 1) % kept.length];
        area += a[0] * b[1] - b[0] * a[1];
      }
      if (Math.abs(area) / 2 < 0.5) continue;  // below a pixel: invisible on the board
      rings.push(kept);
    }
  }
}

const lines = [];
lines.push('# Coastline of the board in map pixels (frame 1716 x 568).');
lines.push(`# Source: Natural Earth ${source.includes('10m') ? '1:10m' : '1:50m'} land polygons (public domain), from ${source} of the npm package world-atlas ${pkg.version}.`);
lines.push('# Made by tools/geo/extract_coastline.mjs; land is the even-odd fill of all rings.');
lines.push(`frame ${FRAME_W} ${FRAME_H}`);
lines.push(`projection equirectangular ${LON_W} ${LON_E} ${LAT_N} ${LAT_S}`);
lines.push(`rings ${rings.length}`);
for (const r of rings) {
  lines.push(`ring ${r.length}`);
  for (const [x, y] of r) lines.push(`${x.toFixed(1)} ${y.toFixed(1)}`);
}
fs.writeFileSync(outFile, lines.join('\n') + '\n');
console.log(`${rings.length} rings, ${rings.reduce((s, r) => s + r.length, 0)} points -> ${outFile}`);
