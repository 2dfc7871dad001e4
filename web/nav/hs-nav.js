// The browser's navigation library: the npm build of Recast, Detour and DetourCrowd
// (WebAssembly), driven by engine/nav/web through EM_JS. The page imports this module before
// the game starts; it sets globalThis.hsNav once the library is ready.
//
// Everything crosses as numbers: positions as floats, polygon references as unsigned 32-bit
// numbers (they arrive signed from C++, hence the >>> 0), arrays as a typed view of the
// game's heap plus an element offset. One NavigationSystem of the game is one "system" here:
// a tiled Detour mesh (one tile per placed copy, on its own layer), a query, a crowd.
import { init, Raw } from './recast-core.js';

let M = null;       // the library's module (its classes and heap)
const systems = new Map();
let nextSystem = 1;
const built = new Map();  // finished tiles waiting to be placed, by handle
let nextBuilt = 1;

// Reusable argument objects (the bindings copy plain arrays into their own heap per call).
let uRef, uRef2, uRef3, fRef, iRef, bRef, vA, hit, polys, straight, straightFlags, straightRefs;
const kMaxPath = 256;
// Per crowd slot in the read-back buffer: active, state, targetState, ncorners, last corner
// flags, npos (3), vel (3), corners (4 x 3), 4 spare.
const kStride = 24;

function filterOf() {
  const f = new M.dtQueryFilter();
  f.setIncludeFlags(1);
  f.setExcludeFlags(0);
  return f;
}

const api = {
  // ---- data: a Recast build with the configuration C++ computed (same steps as the desktop)
  // cfg: cs ch slope walkableHeight walkableClimb walkableRadius maxEdgeLen maxError minRegion
  //      mergeRegion vertsPerPoly detailDist detailError bmin(3) bmax(3) width height
  //      agentHeight agentRadius agentClimb. Returns a handle (> 0) or a negative step code.
  build(F, U, vOff, nv, iOff, nt, cOff) {
    const c = (i) => F[cOff + i];
    const ctx = new M.rcContext();
    const verts = new M.FloatArray();
    verts.resize(nv * 3);
    M.HEAPF32.set(F.subarray(vOff, vOff + nv * 3), verts.getDataPointer() >> 2);
    const tris = new M.IntArray();
    tris.resize(nt * 3);
    M.HEAP32.set(new Int32Array(U.buffer, U.byteOffset + iOff * 4, nt * 3), tris.getDataPointer() >> 2);
    const areas = new M.UnsignedCharArray();
    areas.resize(nt);
    M.HEAPU8.fill(0, areas.getDataPointer(), areas.getDataPointer() + nt);
    const bmin = [c(13), c(14), c(15)], bmax = [c(16), c(17), c(18)];
    const R = Raw.Recast;
    const free = [];
    const done = (code) => {
      for (const f of free.reverse()) f();
      M.destroy(verts); M.destroy(tris); M.destroy(areas); M.destroy(ctx);
      return code;
    };
    const solid = R.allocHeightfield();
    free.push(() => R.freeHeightfield(solid));
    if (!R.createHeightfield(ctx, solid, c(19), c(20), bmin, bmax, c(0), c(1))) return done(-1);
    R.markWalkableTriangles(ctx, c(2), verts, nv, tris, nt, areas);
    let any = false;
    for (let i = 0; i < nt && !any; ++i) any = M.HEAPU8[areas.getDataPointer() + i] !== 0;
    if (!any) return done(-2);
    if (!R.rasterizeTriangles(ctx, verts, nv, tris, areas, nt, solid, c(4))) return done(-3);
    R.filterLowHangingWalkableObstacles(ctx, c(4), solid);
    R.filterLedgeSpans(ctx, c(3), c(4), solid);
    R.filterWalkableLowHeightSpans(ctx, c(3), solid);
    const chf = R.allocCompactHeightfield();
    free.push(() => R.freeCompactHeightfield(chf));
    if (!R.buildCompactHeightfield(ctx, c(3), c(4), solid, chf)) return done(-4);
    if (!R.erodeWalkableArea(ctx, c(5), chf)) return done(-5);
    if (!R.buildDistanceField(ctx, chf)) return done(-6);
    if (!R.buildRegions(ctx, chf, 0, c(8), c(9))) return done(-7);
    const cset = R.allocContourSet();
    free.push(() => R.freeContourSet(cset));
    if (!R.buildContours(ctx, chf, c(7), c(6), cset, M.RC_CONTOUR_TESS_WALL_EDGES)) return done(-8);
    if (cset.get_nconts() === 0) return done(-9);
    const pmesh = R.allocPolyMesh();
    free.push(() => R.freePolyMesh(pmesh));
    if (!R.buildPolyMesh(ctx, cset, c(10), pmesh)) return done(-10);
    const dmesh = R.allocPolyMeshDetail();
    free.push(() => R.freePolyMeshDetail(dmesh));
    if (!R.buildPolyMeshDetail(ctx, pmesh, chf, c(11), c(12), dmesh)) return done(-11);
    const npolys = pmesh.get_npolys();
    if (npolys === 0) return done(-12);
    if (pmesh.get_nverts() >= 0xffff) return done(-13);
    for (let i = 0; i < npolys; ++i) {
      const walkable = pmesh.get_areas(i) === 63;  // RC_WALKABLE_AREA
      pmesh.set_flags(i, walkable ? 1 : 0);
      if (walkable) pmesh.set_areas(i, 1);
    }
    const params = new M.dtNavMeshCreateParams();
    const B = Raw.DetourNavMeshBuilder;
    B.setPolyMeshCreateParams(params, pmesh);
    B.setPolyMeshDetailCreateParams(params, dmesh);
    params.set_walkableHeight(c(21));
    params.set_walkableRadius(c(22));
    params.set_walkableClimb(c(23));
    params.set_cs(c(0));
    params.set_ch(c(1));
    params.set_buildBvTree(true);
    const result = B.createNavMeshData(params);
    M.destroy(params);
    if (!result.get_success()) return done(-14);
    const data = result.get_navMeshData();
    // Bounds of the walkable surface: the polygon vertices (grid cells above bmin).
    const lo = [Infinity, Infinity, Infinity], hi = [-Infinity, -Infinity, -Infinity];
    const pb = [pmesh.get_bmin(0), pmesh.get_bmin(1), pmesh.get_bmin(2)], cs = pmesh.get_cs(), ch = pmesh.get_ch();
    for (let v = 0, n = pmesh.get_nverts(); v < n; ++v)
      for (let a = 0; a < 3; ++a) {
        const w = pb[a] + pmesh.get_verts(v * 3 + a) * (a === 1 ? ch : cs);
        lo[a] = Math.min(lo[a], w); hi[a] = Math.max(hi[a], w);
      }
    const handle = nextBuilt++;
    built.set(handle, { data, polyCount: npolys, lo, hi });
    return done(handle);
  },
  // Polygon count and bounds of a built tile: out = [count, min (3), max (3)].
  builtInfo(handle, F, off) {
    const b = built.get(handle);
    F[off] = b.polyCount;
    for (let a = 0; a < 3; ++a) { F[off + 1 + a] = b.lo[a]; F[off + 4 + a] = b.hi[a]; }
  },
  dropBuilt(handle) {
    const b = built.get(handle);
    if (b) { b.data.free(); built.delete(handle); }
  },

  // ---- systems
  create(maxTiles, worldHalf) {
    const navMesh = new M.NavMesh();
    const p = new M.dtNavMeshParams();
    p.set_orig(0, -worldHalf); p.set_orig(1, 0); p.set_orig(2, -worldHalf);
    p.set_tileWidth(2 * worldHalf); p.set_tileHeight(2 * worldHalf);
    p.set_maxTiles(maxTiles); p.set_maxPolys(1 << 16);
    navMesh.initTiled(p);
    M.destroy(p);
    const query = new M.NavMeshQuery();
    query.init(navMesh, 4096);
    const id = nextSystem++;
    systems.set(id, { navMesh, query, filter: filterOf(), tiles: new Map(), crowd: null, agentPtr0: 0 });
    return id;
  },
  destroy(id) {
    const s = systems.get(id);
    if (!s) return;
    if (s.crowd) M.destroy(s.crowd);
    s.query.destroy();
    s.navMesh.destroy();
    systems.delete(id);
  },
  // Places a built tile on its own layer; returns its tile index or -1. The handle is used up.
  addTile(id, handle, layer) {
    const s = systems.get(id), b = built.get(handle);
    built.delete(handle);
    // dtMeshHeader starts with magic, version, x, y, layer, userId (ints).
    const p = b.data.getDataPointer() >> 2;
    M.HEAP32[p + 4] = layer;
    M.HEAP32[p + 5] = layer + 1;
    const status = s.navMesh.addTile(b.data, M.DT_TILE_FREE_DATA, 0, uRef);
    if (status & 0x80000000) { b.data.free(); return -1; }  // DT_FAILURE
    b.data.set_isView(true);  // the mesh owns the bytes now
    M.destroy(b.data);
    const ref = uRef.get_value() >>> 0;
    s.tiles.set(layer, ref);
    s.navMesh.decodePolyId(ref, uRef, uRef2, uRef3);
    return uRef2.get_value();
  },
  removeTile(id, layer) {
    const s = systems.get(id);
    const ref = s.tiles.get(layer);
    if (ref === undefined) return;
    s.navMesh.removeTile(ref);
    s.tiles.delete(layer);
  },

  // ---- queries
  // Nearest polygon within the box; returns its reference (0 = none), out = the point.
  nearest(id, x, y, z, ex, ey, ez, F, off) {
    const s = systems.get(id);
    const status = s.query.findNearestPoly([x, y, z], [ex, ey, ez], s.filter, uRef, vA, bRef);
    const ref = uRef.get_value() >>> 0;
    if ((status & 0x80000000) || !ref) return 0;
    F[off] = vA.get_x(); F[off + 1] = vA.get_y(); F[off + 2] = vA.get_z();
    return ref;
  },
  // Tile index of a live polygon, -1 when the reference is stale.
  tileOf(id, ref) {
    const s = systems.get(id);
    ref >>>= 0;
    if (!ref || !s.navMesh.isValidPolyRef(ref)) return -1;
    s.navMesh.decodePolyId(ref, uRef, uRef2, uRef3);
    return uRef2.get_value();
  },
  // The corners between two mesh points: returns count * 2 + (1 when the path is complete);
  // out = corners (3 floats each, at most max). 0 when there is no path.
  path(id, sRef, eRef, sx, sy, sz, ex, ey, ez, F, off, max) {
    const s = systems.get(id);
    sRef >>>= 0; eRef >>>= 0;
    polys.resize(kMaxPath);
    s.query.findPath(sRef, eRef, [sx, sy, sz], [ex, ey, ez], s.filter, polys, kMaxPath);
    const count = api._pathCount;
    if (!count) return 0;
    const last = polys.get(count - 1) >>> 0;
    const complete = last === eRef;
    let end = [ex, ey, ez];
    if (!complete) {
      if (s.query.closestPointOnPoly(last, end, vA, bRef) & 0x80000000) return 0;
      end = [vA.get_x(), vA.get_y(), vA.get_z()];
    }
    const ns = api._straight(s, [sx, sy, sz], end, count, max);
    for (let i = 0; i < ns * 3; ++i) F[off + i] = straight.get(i);
    return ns ? ns * 2 + (complete ? 1 : 0) : 0;
  },
  _straight(s, from, to, count, max) {
    iRef.set_value(0);
    straight.resize(kMaxPath * 3); straightFlags.resize(kMaxPath); straightRefs.resize(kMaxPath);
    s.query.findStraightPath(from, to, polys, straight, straightFlags, straightRefs, iRef, Math.min(max, kMaxPath), 0);
    return iRef.get_value();
  },
  // Length along the mesh from a point to a target polygon's point (the straight distance
  // when no path is found).
  pathLength(id, fromRef, fx, fy, fz, toRef, tx, ty, tz) {
    const s = systems.get(id);
    const straightLine = Math.hypot(tx - fx, ty - fy, tz - fz);
    if (!fromRef || !toRef) return straightLine;
    polys.resize(kMaxPath);
    s.query.findPath(fromRef >>> 0, toRef >>> 0, [fx, fy, fz], [tx, ty, tz], s.filter, polys, kMaxPath);
    const count = api._pathCount;
    if (!count) return straightLine;
    const ns = api._straight(s, [fx, fy, fz], [tx, ty, tz], count, kMaxPath);
    if (!ns) return straightLine;
    let total = 0, px = fx, py = fy, pz = fz;
    for (let i = 0; i < ns; ++i) {
      const x = straight.get(i * 3), y = straight.get(i * 3 + 1), z = straight.get(i * 3 + 2);
      total += Math.hypot(x - px, y - py, z - pz);
      px = x; py = y; pz = z;
    }
    return total;
  },
  get _pathCount() {
    // findPath writes the polygon count into the array's size.
    return polys.get_size();
  },
  // Walks a ray along the mesh; returns 1, or 0 when it failed; out = [t, normal (3)].
  raycast(id, sRef, sx, sy, sz, tx, ty, tz, F, off) {
    const s = systems.get(id);
    const status = s.query.raycast(sRef >>> 0, [sx, sy, sz], [tx, ty, tz], s.filter, 0, hit, 0);
    if (status & 0x80000000) return 0;
    F[off] = hit.get_t();
    F[off + 1] = hit.get_hitNormal(0); F[off + 2] = hit.get_hitNormal(1); F[off + 3] = hit.get_hitNormal(2);
    return 1;
  },
  // Height of the mesh at a point of a polygon; NaN when outside it.
  polyHeight(id, ref, x, y, z) {
    const s = systems.get(id);
    if (s.query.getPolyHeight(ref >>> 0, [x, y, z], fRef) & 0x80000000) return NaN;
    return fRef.get_value();
  },
  // Triangles of the tile on a layer: with countsOnly out = [vertices, indices]; otherwise fills vertices (3 floats) and indices (relative to the tile's first vertex).
  triangles(id, layer, F, fOff, U, uOff, countsOnly) {
    const s = systems.get(id);
    const ref = s.tiles.get(layer);
    if (ref === undefined) return 0;
    const tile = s.navMesh.getTileByRef(ref);
    const h = tile.get_header();
    const nv = h.get_vertCount(), nd = h.get_detailVertCount(), np = h.get_polyCount();
    if (countsOnly) {
      let tris = 0;
      for (let p = 0; p < np; ++p) if (tile.get_polys(p).getType() === 0) tris += tile.get_detailMeshes(p).get_triCount();
      F[fOff] = nv + nd;
      F[fOff + 1] = tris * 3;
      return 1;
    }
    for (let i = 0; i < nv * 3; ++i) F[fOff + i] = tile.get_verts(i);
    for (let i = 0; i < nd * 3; ++i) F[fOff + nv * 3 + i] = tile.get_detailVerts(i);
    let k = uOff;
    for (let p = 0; p < np; ++p) {
      const poly = tile.get_polys(p);
      if (poly.getType() !== 0) continue;
      const pd = tile.get_detailMeshes(p), pvc = poly.get_vertCount();
      for (let t = 0; t < pd.get_triCount(); ++t)
        for (let j = 0; j < 3; ++j) {
          const v = tile.get_detailTris((pd.get_triBase() + t) * 4 + j);
          U[k++] = v < pvc ? poly.get_verts(v) : nv + pd.get_vertBase() + (v - pvc);
        }
    }
    return 1;
  },

  // Polygon edges of the tile on a layer, each once: 7 floats per edge (ends, then 1 when it
  // lies between two polygons of the tile, 0 on the rim). Returns the count; fills out only
  // when countsOnly is 0.
  edges(id, layer, F, off, countsOnly) {
    const s = systems.get(id);
    const ref = s.tiles.get(layer);
    if (ref === undefined) return 0;
    const tile = s.navMesh.getTileByRef(ref);
    const np = tile.get_header().get_polyCount();
    let n = 0;
    for (let p = 0; p < np; ++p) {
      const poly = tile.get_polys(p);
      if (poly.getType() !== 0) continue;
      const vc = poly.get_vertCount();
      for (let j = 0; j < vc; ++j) {
        const nei = poly.get_neis(j);
        const inner = nei !== 0 && !(nei & 0x8000);  // DT_EXT_LINK marks a tile border
        // An edge between two polygons of the tile is drawn once, by the lower one.
        if (inner && nei - 1 < p) continue;
        if (!countsOnly) {
          const a = poly.get_verts(j), b = poly.get_verts((j + 1) % vc), o = off + n * 7;
          for (let k = 0; k < 3; ++k) { F[o + k] = tile.get_verts(a * 3 + k); F[o + 3 + k] = tile.get_verts(b * 3 + k); }
          F[o + 6] = inner ? 1 : 0;
        }
        ++n;
      }
    }
    return n;
  },

  // ---- the crowd
  crowdInit(id, capacity, maxRadius) {
    const s = systems.get(id);
    if (s.crowd) M.destroy(s.crowd);
    s.crowd = new M.dtCrowd();
    s.crowd.init(capacity, maxRadius, s.navMesh.getNavMesh());
    s.capacity = capacity;
    // Sampling patterns for the four avoidance qualities (Low .. High).
    const divs = [5, 5, 7, 7], rings = [2, 2, 2, 3], depth = [1, 2, 3, 3];
    for (let i = 0; i < 4; ++i) {
      const p = s.crowd.getObstacleAvoidanceParams(0);
      const q = new M.dtObstacleAvoidanceParams();
      for (const f of ['weightDesVel', 'weightCurVel', 'weightSide', 'weightToi', 'horizTime', 'gridSize'])
        q['set_' + f](p['get_' + f]());
      q.set_velBias(0.5);
      q.set_adaptiveDivs(divs[i]); q.set_adaptiveRings(rings[i]); q.set_adaptiveDepth(depth[i]);
      s.crowd.setObstacleAvoidanceParams(i, q);
      M.destroy(q);
    }
    const f = s.crowd.getEditableFilter(0);
    f.setIncludeFlags(1);
    f.setExcludeFlags(0);
    s.agentPtr0 = 0;
    s.layout = null;
  },
  // params: radius height maxAcceleration maxSpeed collisionQueryRange pathOptimizationRange
  //         separationWeight updateFlags obstacleAvoidanceType
  _params(F, off) {
    const p = api._p;
    p.set_radius(F[off]); p.set_height(F[off + 1]); p.set_maxAcceleration(F[off + 2]); p.set_maxSpeed(F[off + 3]);
    p.set_collisionQueryRange(F[off + 4]); p.set_pathOptimizationRange(F[off + 5]);
    p.set_separationWeight(F[off + 6]); p.set_updateFlags(F[off + 7]); p.set_obstacleAvoidanceType(F[off + 8]);
    p.set_queryFilterType(0);
    return p;
  },
  crowdAdd(id, x, y, z, F, off) {
    const s = systems.get(id);
    return s.crowd.addAgent([x, y, z], api._params(F, off));
  },
  crowdParams(id, idx, F, off) { systems.get(id).crowd.updateAgentParameters(idx, api._params(F, off)); },
  crowdRemove(id, idx) { systems.get(id).crowd.removeAgent(idx); },
  crowdTarget(id, idx, ref, x, y, z) { return systems.get(id).crowd.requestMoveTarget(idx, ref >>> 0, [x, y, z]) ? 1 : 0; },
  crowdReset(id, idx) { systems.get(id).crowd.resetMoveTarget(idx); },
  // Sets an agent's position (on the mesh near its corridor) and, unless NaN, its velocity.
  crowdSet(id, idx, px, py, pz, vx, vy, vz, halt) {
    const a = systems.get(id).crowd.getEditableAgent(idx);
    if (!Number.isNaN(px)) { a.set_npos(0, px); a.set_npos(1, py); a.set_npos(2, pz); }
    if (!Number.isNaN(vx)) { a.set_vel(0, vx); a.set_vel(1, vy); a.set_vel(2, vz); }
    if (halt) for (let i = 0; i < 3; ++i) { a.set_vel(i, 0); a.set_nvel(i, 0); a.set_dvel(i, 0); }
  },
  // The one call per frame: updates the crowd and copies every slot's state (kStride floats
  // each) into the game's buffer at F[off].
  crowdUpdate(id, dt, F, off, count) {
    const s = systems.get(id);
    s.crowd.update(dt, null);
    api.readBack(s, F, off, count);
  },
  // Reads the agents straight from the library's heap: the field offsets inside a crowd
  // agent are found once by writing marks through the bindings and looking for them.
  crowdRead(id, F, off, count) {
    const s = systems.get(id);
    if (s.crowd) api.readBack(s, F, off, count);
  },
  readBack(s, F, off, count) {
    if (!s.agentPtr0) api._findLayout(s);
    const L = api._layout || s.layout, H = M.HEAPF32, B = M.HEAPU8, I = M.HEAP32;
    const n = Math.min(count, s.capacity);
    for (let i = 0; i < n; ++i) {
      const base = s.agentPtr0 + i * L.size, o = off + i * kStride;
      const active = B[base + L.active];
      F[o] = active;
      if (!active) continue;
      F[o + 1] = B[base + L.state];
      F[o + 2] = B[base + L.targetState];
      const nc = I[(base + L.ncorners) >> 2];
      F[o + 3] = nc;
      F[o + 4] = nc > 0 ? B[base + L.cornerFlags + nc - 1] : 0;
      const p = (base + L.npos) >> 2, v = (base + L.vel) >> 2, c = (base + L.cornerVerts) >> 2;
      F[o + 5] = H[p]; F[o + 6] = H[p + 1]; F[o + 7] = H[p + 2];
      F[o + 8] = H[v]; F[o + 9] = H[v + 1]; F[o + 10] = H[v + 2];
      for (let k = 0; k < nc * 3 && k < 12; ++k) F[o + 11 + k] = H[c + k];
    }
  },
  _findLayout(s) {
    const crowd = s.crowd;
    const a0 = crowd.getEditableAgent(0), a1 = crowd.getEditableAgent(1);
    s.agentPtr0 = M.getPointer(a0);
    if (api._layout) return;
    // The slot size is the distance between two slots; a crowd of one has no second slot, so
    // its layout (read for slot 0 alone) is not kept for other crowds.
    const base = s.agentPtr0, size = s.capacity > 1 ? M.getPointer(a1) - base : 1024;
    const save = M.HEAPU8.slice(base, base + size);
    // Each mark is written alone (the slot restored in between) and looked for where the
    // slot changed.
    const find = (set, view, mark) => {
      set(mark);
      const scale = view.BYTES_PER_ELEMENT;
      let found = -1;
      const before = new view.constructor(save.buffer);
      for (let o = 0; o < size && found < 0; o += scale)
        if (view[(base + o) / scale] === mark && before[o / scale] !== mark) found = o;
      M.HEAPU8.set(save, base);
      if (found < 0) throw new Error('hsNav: crowd agent layout not found');
      return found;
    };
    const F32 = M.HEAPF32, U8 = M.HEAPU8, mark = -12345.25;
    const L = { size };
    L.npos = find((v) => a0.set_npos(0, v), F32, mark);
    L.vel = find((v) => a0.set_vel(0, v), F32, mark);
    L.cornerVerts = find((v) => a0.set_cornerVerts(0, v), F32, mark);
    const wasActive = a0.get_active();
    L.active = find((v) => a0.set_active(v !== 0), U8, wasActive ? 0 : 1);
    L.state = find((v) => a0.set_state(v), U8, 0xa7);
    L.targetState = find((v) => a0.set_targetState(v), U8, 0xb3);
    L.cornerFlags = find((v) => a0.set_cornerFlags(0, v), U8, 0xc5);
    L.ncorners = find((v) => a0.set_ncorners(v), U8, 0xd1);
    if (s.capacity > 1) api._layout = L;
    else s.layout = L;
  },
  _layout: null,
  _p: null,
};

export const ready = init(async () => (await import('./recast-navigation.wasm.js')).default()).then(() => {
  M = Raw.Module;
  uRef = new M.UnsignedIntRef(); uRef2 = new M.UnsignedIntRef(); uRef3 = new M.UnsignedIntRef();
  fRef = new M.FloatRef(); iRef = new M.IntRef(); bRef = new M.BoolRef(); vA = new M.Vec3();
  hit = new M.dtRaycastHit();
  hit.set_maxPath(0);
  polys = new M.UnsignedIntArray(); polys.resize(kMaxPath);
  straight = new M.FloatArray(); straight.resize(kMaxPath * 3);
  straightFlags = new M.UnsignedCharArray(); straightFlags.resize(kMaxPath);
  straightRefs = new M.UnsignedIntArray(); straightRefs.resize(kMaxPath);
  api._p = new M.dtCrowdAgentParams();
  globalThis.hsNav = api;
});
