// Browser tests of the WebAssembly build in headless Chromium (playwright-core drives the
// chromium found on PATH or in $CHROMIUM; WebGL2 runs on the SwiftShader software rasteriser).
//   node web/tests/browser-test.mjs [build-web/bin]
// Plays an autoplay match of each mode and of the second loop to its match_end, checks a
// screenshot is not blank, reloads and finds the saved level and coins, checks every shader
// program compiled and linked as GLSL ES 3.00, runs the shared navigation tests on the
// browser's navigation library (bin/nav-tests.html) with its crowd benchmark, and measures the
// budgets: transferred size (compressed), first frame, frames per second. Prints one line per check and a JSON summary;
// exits 1 when a check fails.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const folder = process.argv[2] || 'build-web/bin';
const budgets = { transferredBytes: 10 * 1024 * 1024, firstFrameMs: 3000, fps: 30 };
const matchTimeoutMs = 240_000;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
    try { return execFileSync('which', [name], { encoding: 'utf8' }).trim(); } catch { /* next */ }
  throw new Error('no chromium on PATH; set CHROMIUM to the browser to test with');
}

const results = [];
let failed = 0;
function check(name, ok, detail = '') {
  results.push({ name, ok, detail });
  if (!ok) failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}
// A timing budget (first frame, frame rate) is measured on whatever machine runs the test; a
// shared CI machine with two cores can miss it for reasons of its own, so under CI (CI set and
// not "0" or "false") a miss is reported as OVER and the run still passes on its other checks.
// HIDESEEK_WEB_STRICT_TIMING=1 makes the budgets fail the run there too.
const ciEnv = (process.env.CI || '').toLowerCase();
const lenientTiming = ciEnv !== '' && ciEnv !== '0' && ciEnv !== 'false' && process.env.HIDESEEK_WEB_STRICT_TIMING !== '1';
function checkTiming(name, ok, detail) {
  if (ok || !lenientTiming) return check(name, ok, detail);
  results.push({ name, ok, detail, over: true });
  console.log(`OVER ${name}: ${detail} (a timing budget; reported, not failed, under CI)`);
}

// Records every animation frame's time and every shader stage and program the game makes.
function instrument() {
  window.__rafTimes = [];
  const tick = (t) => { window.__rafTimes.push(t); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  window.__shaders = { compiled: 0, compileFailures: [], linked: 0, linkFailures: [], versions: new Set() };
  const proto = WebGL2RenderingContext.prototype;
  const compile = proto.compileShader, link = proto.linkProgram, source = proto.shaderSource;
  proto.shaderSource = function (shader, text) {
    window.__shaders.versions.add(text.split('\n')[0]);
    return source.call(this, shader, text);
  };
  proto.compileShader = function (shader) {
    compile.call(this, shader);
    window.__shaders.compiled++;
    if (!this.getShaderParameter(shader, this.COMPILE_STATUS)) window.__shaders.compileFailures.push(this.getShaderInfoLog(shader));
  };
  proto.linkProgram = function (program) {
    link.call(this, program);
    window.__shaders.linked++;
    if (!this.getProgramParameter(program, this.LINK_STATUS)) window.__shaders.linkFailures.push(this.getProgramInfoLog(program));
  };
}

function percentile(sorted, p) { return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))]; }

const chromiumPath = findChromium();
const server = await serve(folder);
let bytesSent = 0;
server.on('request', (req, res) => {
  const end = res.end;
  res.end = function (body, ...rest) { if (body) bytesSent += body.length; return end.call(this, body, ...rest); };
});
const base = `http://127.0.0.1:${server.address().port}/hideseek.html`;
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
});
// One context: the IndexedDB save survives reloads within it.
const context = await browser.newContext({ viewport: { width: 405, height: 720 } });
await context.addInitScript(instrument);
const shaderTotals = { compiled: 0, linked: 0, compileFailures: [], linkFailures: [], versions: new Set() };

// Loads the page with the given URL parameters and waits for the run report's run_end.
async function play(page, params, label) {
  const events = [];
  const errors = [];
  const onConsole = (m) => {
    const text = m.text();
    // Run report lines: JSON objects with an "event" field (keys in alphabetical order).
    if (text.startsWith('{') && text.includes('"event":')) {
      try { events.push({ at: Date.now(), ...JSON.parse(text) }); } catch { /* a log line */ }
    }
    if (/Shader .* failed|does not compile|linking failed/.test(text)) errors.push(text);
  };
  page.on('console', onConsole);
  page.on('pageerror', (e) => errors.push(e.message));
  bytesSent = 0;
  const started = Date.now();
  await page.goto(`${base}?${params}`);
  await page.waitForFunction(() => window.hideseekFirstFrame, null, { timeout: 30_000 });
  const firstFrameMs = await page.evaluate(() => window.hideseekFirstFrame);
  const transferred = bytesSent;
  const deadline = started + matchTimeoutMs;
  while (!events.some((e) => e.event === 'run_end') && Date.now() < deadline) await page.waitForTimeout(250);
  const times = await page.evaluate(() => window.__rafTimes);
  const shaders = await page.evaluate(() => ({ ...window.__shaders, versions: [...window.__shaders.versions] }));
  shaderTotals.compiled += shaders.compiled;
  shaderTotals.linked += shaders.linked;
  shaderTotals.compileFailures.push(...shaders.compileFailures);
  shaderTotals.linkFailures.push(...shaders.linkFailures);
  shaders.versions.forEach((v) => shaderTotals.versions.add(v));
  page.off('console', onConsole);
  // Frames per second while the match runs (from the first frame after match_start), as
  // animation frames counted in each whole second; and the longest frames for the record.
  const startAt = await page.evaluate(() => window.hideseekMatchStartMs || 0);
  const inMatch = times.filter((t) => t >= startAt);
  const fps = [];
  for (let t = inMatch[0]; inMatch.length && t + 1000 <= inMatch[inMatch.length - 1]; t += 1000)
    fps.push(inMatch.filter((x) => x >= t && x < t + 1000).length);
  fps.sort((a, b) => a - b);
  const intervals = [];
  for (let i = 1; i < inMatch.length; i++) intervals.push(inMatch[i] - inMatch[i - 1]);
  intervals.sort((a, b) => a - b);
  const run = {
    label, params, firstFrameMs: Math.round(firstFrameMs), transferred, seconds: (Date.now() - started) / 1000,
    fpsMedian: fps.length ? percentile(fps, 0.5) : 0, fps5th: fps.length ? percentile(fps, 0.05) : 0,
    frameMsMedian: intervals.length ? +percentile(intervals, 0.5).toFixed(1) : 0,
    frameMs95th: intervals.length ? +percentile(intervals, 0.95).toFixed(1) : 0,
    events, errors,
  };
  return run;
}

// A screenshot that is not one flat colour: decoded by the browser, its distinct colours counted.
async function distinctColours(page) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4 * 7) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  }, png);
}

// The navigation test page: googletest's summary and the benchmark's JSON line from the console.
async function navigationTests(browser) {
  const navPage = await browser.newPage();
  const result = { exit: null, ran: 0, passed: 0, failures: [], bench: null };
  navPage.on('console', (m) => {
    const text = m.text();
    let match;
    if ((match = text.match(/^\[==========\] (\d+) tests? from .* ran/))) result.ran = Number(match[1]);
    else if ((match = text.match(/^\[  PASSED  \] (\d+) test/))) result.passed = Number(match[1]);
    else if ((match = text.match(/^\[  FAILED  \] (\S+)$/))) result.failures.push(match[1]);
    else if ((match = text.match(/^nav-tests: exit (\d+)/))) result.exit = Number(match[1]);
    else if (text.includes('"event":"nav_bench"')) result.bench = JSON.parse(text);
  });
  navPage.on('pageerror', (e) => result.failures.push(e.message));
  await navPage.goto(base.replace('hideseek.html', 'nav-tests.html'));
  const deadline = Date.now() + 120_000;
  while (result.exit === null && Date.now() < deadline) await navPage.waitForTimeout(250);
  await navPage.close();
  return result;
}
// How many tests tests/engine/nav holds: the page must run them all.
const navTestsInSource = readdirSync(new URL('../../tests/engine/nav/', import.meta.url))
  .filter((f) => f.endsWith('_test.cpp'))
  .map((f) => readFileSync(new URL('../../tests/engine/nav/' + f, import.meta.url), 'utf8'))
  .reduce((n, text) => n + (text.match(/^TEST(_F|_P)?\(/gm) || []).length, 0);

const runs = [];
const page = await context.newPage();
try {
  // The seek matches go last so the reload finds what they saved (two, so the level moves on).
  for (const [label, params] of [['hide', 'autoplay&mode=hide&matches=1&seed=5'],
                                 ['loop2', 'autoplay&loop2&matches=1&seed=5'],
                                 ['seek', 'autoplay&mode=seek&matches=2&seed=5']]) {
    const run = await play(page, params, label);
    runs.push(run);
    const end = run.events.find((e) => e.event === 'match_end');
    check(`${label}: autoplay match reaches match_end`, !!end,
          end ? `${end.result} on level ${end.level} after ${end.seconds} s game time, ${run.seconds.toFixed(1)} s wall` : 'no match_end');
    check(`${label}: no page or shader errors`, run.errors.length === 0, run.errors.slice(0, 3).join(' | '));
    if (label === 'hide') {
      const colours = await distinctColours(page);
      check('screenshot is not blank', colours > 50, `${colours} distinct colours`);
    }
  }

  // The seekers catch hiders in the browser too: the matches above end with catches (the
  // seekers' and the hiders' paths come from the navigation library).
  const caught = runs.map((r) => r.events.filter((e) => e.event === 'match_end').reduce((n, e) => n + (e.caught || 0), 0));
  check('autoplay matches end with catches', caught.reduce((a, b) => a + b, 0) > 0,
        runs.map((r, i) => `${r.label} ${caught[i]}`).join(', ') + ' caught');

  // Reload: the level and the coins saved by the seek match come back from IndexedDB.
  const seek = runs[2];
  const seekEnd = seek.events.find((e) => e.event === 'match_end');
  const seekCoins = seek.events.filter((e) => e.event === 'coins');
  const savedBalance = seekCoins.length ? seekCoins[seekCoins.length - 1].balance : null;
  // A won match moves on when the next one loads its level: two matches save level 2.
  const seekLevels = seek.events.filter((e) => e.event === 'level_loaded');
  const savedLevel = seekEnd && seekLevels.length ? seekLevels[seekLevels.length - 1].level : null;
  await page.waitForFunction(() => (window.hideseekSyncs || 0) > 0, null, { timeout: 10_000 }).catch(() => {});
  const again = await play(page, 'autoplay&mode=seek&matches=1&seed=6', 'reload');
  const loaded = again.events.find((e) => e.event === 'level_loaded');
  const firstCoin = again.events.find((e) => e.event === 'coins');
  check('reload: the saved level is loaded', !!loaded && loaded.level === savedLevel,
        `saved ${savedLevel}, loaded ${loaded ? loaded.level : 'none'}`);
  check('reload: the saved coins are kept', firstCoin ? firstCoin.balance - firstCoin.value === savedBalance : false,
        `saved ${savedBalance}, after reload ${firstCoin ? firstCoin.balance - firstCoin.value : 'no coin event'}`);

  check('every shader program compiles and links as GLSL ES 3.00',
        shaderTotals.linked > 0 && shaderTotals.compileFailures.length === 0 && shaderTotals.linkFailures.length === 0 &&
        [...shaderTotals.versions].every((v) => v === '#version 300 es'),
        `${shaderTotals.linked} programs linked, ${shaderTotals.compiled} stages, versions ${[...shaderTotals.versions].join(', ')}` +
        (shaderTotals.compileFailures.length + shaderTotals.linkFailures.length
          ? '; ' + [...shaderTotals.compileFailures, ...shaderTotals.linkFailures].slice(0, 2).join(' | ') : ''));

  // The shared navigation tests (tests/engine/nav) on the browser's navigation library, then
  // its crowd benchmark (bin/nav-tests.html).
  const nav = await navigationTests(browser);
  check('navigation: every shared navigation test passes in the browser',
        nav.exit === 0 && nav.ran >= navTestsInSource && nav.passed === nav.ran,
        `${nav.passed} of ${nav.ran} passed (${navTestsInSource} in tests/engine/nav)` +
        (nav.failures.length ? '; failed: ' + nav.failures.slice(0, 3).join(', ') : ''));
  const bench = nav.bench || {};
  // Loose bounds: a copy per field through the bindings instead of one per update would
  // cost several times these (measured here: about 3 ms, 0.015 ms and 11 ns).
  check('navigation: crowd update of 1,000 agents < 15 ms, 7 agents < 0.5 ms, read-back < 100 ns per agent',
        bench.agents1000_ms < 15 && bench.agents7_ms < 0.5 && bench.readback_ns_per_agent < 100,
        `1,000 agents ${bench.agents1000_ms} ms (large-crowd settings ${bench.agents1000_large_ms} ms), 7 agents ` +
        `${bench.agents7_ms} ms, read-back ${bench.readback_ns_per_agent} ns per agent`);

  // Touch: a fresh phone-like page (no save yet) started by tapping HIDE on the start screen,
  // then a finger drags the joystick for a second.
  const phone = await browser.newContext({ viewport: { width: 405, height: 720 }, hasTouch: true });
  const touchPage = await phone.newPage();
  const touchEvents = [];
  touchPage.on('console', (m) => { if (m.text().includes('"event":')) touchEvents.push(m.text()); });
  await touchPage.goto(base);
  await touchPage.waitForFunction(() => window.hideseekFirstFrame, null, { timeout: 30_000 });
  const startDeadline = Date.now() + 20_000;
  while (!touchEvents.some((t) => t.includes('"name":"StartView"')) && Date.now() < startDeadline) await touchPage.waitForTimeout(200);
  await touchPage.waitForTimeout(1500);  // the start screen's entrance animation
  const cdp = await phone.newCDPSession(touchPage);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
  // A finger's tap on HIDE (in a 405 x 720 view), held as long as a real one.
  await touch('touchStart', 110, 598);
  await touchPage.waitForTimeout(150);
  await touch('touchEnd', 0, 0);
  const tapDeadline = Date.now() + 10_000;
  while (!touchEvents.some((t) => t.includes('"event":"match_start"')) && Date.now() < tapDeadline) await touchPage.waitForTimeout(200);
  await touch('touchStart', 200, 400);
  for (let i = 1; i <= 20; i++) { await touch('touchMove', 200 + i * 4, 400 - i * 3); await touchPage.waitForTimeout(50); }
  await touch('touchEnd', 0, 0);
  const started = touchEvents.find((t) => t.includes('"event":"match_start"'));
  check('touch: tapping HIDE starts a hide match', !!started && started.includes('"mode":"hide"'), started || 'no match_start');
  await phone.close();

  // Budgets (the first load of the first page counts the whole download).
  const first = runs[0];
  check('transferred size compressed < 10 MB', first.transferred < budgets.transferredBytes,
        `${(first.transferred / 1048576).toFixed(2)} MB`);
  checkTiming('first frame < 3 s', first.firstFrameMs < budgets.firstFrameMs, `${first.firstFrameMs} ms`);
  for (const run of runs)
    checkTiming(`${run.label}: autoplay fps median and 5th percentile >= 30`,
          run.fpsMedian >= budgets.fps && run.fps5th >= budgets.fps,
          `per second: median ${run.fpsMedian}, 5th percentile ${run.fps5th}; frame time median ${run.frameMsMedian} ms, ` +
          `95th percentile ${run.frameMs95th} ms`);
} finally {
  await browser.close();
  server.close();
}
console.log(JSON.stringify({ failed, runs: runs.map(({ events, errors, ...r }) => r) }));
process.exit(failed ? 1 : 0);
