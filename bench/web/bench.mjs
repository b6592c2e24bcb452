// The page in headless Chromium, as bench/web/run.sh runs it on two cores, its WebGL drawn by llvmpipe
// (the native game's rasteriser) or, with BENCH_WEB_RASTERISER=swiftshader, by SwiftShader as in the tests:
// - what a first visit downloads (bytes over the wire, the wasm alone) and the time from navigation
//   to the first frame and to the main screen's first frame, three cold loads in the browser's own
//   frame loop;
// - each screen's frame time, median and 99th percentile over FRAMES frames, stepped at 1/60 s with
//   every frame waited for (a one-pixel read-back), as the native game_bench waits for each frame.
//   Headless Chromium composites the page only when asked, so the canvas's composite into the page
//   is not in these figures (on a tablet the GPU does it). The way to each screen is played with the
//   playthrough's steps.
//   node bench/web/bench.mjs [FRAMES] [--frames-only | --hold MOMENT SECONDS]
//                                                       (KORVALIN_PAGE: the page, default build/web/page)
// --frames-only leaves out the downloads and start-up (bench/web/run.sh's later rounds); --hold steps
// one moment's frames for a profile (bench/web/profile.sh).
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {launch, openGame, serve} from '../../tests/web/harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, '../..');
const pageDir = process.env.KORVALIN_PAGE || path.join(source, 'build/web/page');
const args = process.argv.slice(2);
const framesOnly = args.includes('--frames-only') || args.includes('--hold');
const frames = Number(args.find((a) => /^\d+$/.test(a)) || 240);
const steps = path.join(source, 'tests/playthrough/steps');

const server = await serve(pageDir);
const rasteriser = process.env.BENCH_WEB_RASTERISER || 'llvmpipe';
const browser = await launch([], rasteriser);

function ms(v) {
  return `${v.toFixed(1)} ms`;
}

async function coldLoad() {
  const context = await browser.createBrowserContext();  // an empty cache
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
  const urls = new Map();
  let bytes = 0, wasm = 0;
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, e.response.url));
  cdp.on('Network.loadingFinished', (e) => {
    bytes += e.encodedDataLength;
    if ((urls.get(e.requestId) || '').endsWith('.wasm')) wasm += e.encodedDataLength;
  });
  await page.goto(`${server.url}index.html?seed=1`);
  // performance.now() counts from the navigation's start.
  const times = await page.evaluate(() => new Promise((resolve) => {
    const check = () => {
      const screen = typeof Module !== 'undefined' && Module.calledRun ? UTF8ToString(Module._korvalinScreen()) : '';
      if (screen === 'MainScreen') resolve({first: korvalinPage.firstFrameAt, main: performance.now()});
      else requestAnimationFrame(check);
    };
    check();
  }));
  await context.close();
  return {bytes, wasm, ...times};
}

// FRAMES stepped frames, each waited for (or, with `waitOnly`, the wait alone): [median, p99] in ms,
// and the median of the page's own share (the frame's call without the wait: wasm and WebGL calls;
// the rest is the GPU process drawing).
async function frameTimes(game, waitOnly = false) {
  const [list, own] = await game.page.evaluate((n, waitOnly) => {
    const gl = document.getElementById('canvas').getContext('webgl');
    const pixel = new Uint8Array(4);
    // The way here was stepped without waiting: the GPU process drains what it still holds first.
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    const out = [], own = [];
    for (let i = 0; i < n; ++i) {
      const t = performance.now();
      if (!waitOnly) Module._korvalinStep(1);
      own.push(performance.now() - t);
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      out.push(performance.now() - t);
    }
    return [out, own];
  }, frames, waitOnly);
  list.sort((a, b) => a - b);
  own.sort((a, b) => a - b);
  return [list[Math.floor(list.length / 2)], list[Math.min(list.length - 1, Math.floor(list.length * 0.99))],
          own[Math.floor(own.length / 2)]];
}

async function measure(game, name) {
  const [m, p99, own] = await frameTimes(game);
  console.log(`  ${name}: ${ms(m)}, ${ms(p99)}; ${ms(own)}`);
}

if (!framesOnly) {
  const loads = [];
  for (let i = 0; i < 3; ++i) loads.push(await coldLoad());
  const median = (key) => loads.map((l) => l[key]).sort((a, b) => a - b)[1];
  console.log(`download: ${(median('bytes') / 1e6).toFixed(2)} MB, of which the wasm ${(median('wasm') / 1e6).toFixed(2)} MB`);
  console.log(`navigation to the first frame: ${ms(median('first'))}; to the main screen's first frame: ${ms(median('main'))} ` +
              `(median of three cold loads; the splash shows for 0.5 s of it)`);
}

// Each moment with the scripts that lead to it from the one before; a `fresh` one starts a new game.
const moments = [
  {name: 'main screen', scripts: [path.join(here, 'main.txt')]},
  {name: 'patient selection', scripts: [path.join(here, 'selection.txt')]},
  {name: 'first view', scripts: [path.join(steps, 'patient2.txt')]},
  {name: 'zoomed room, kit out', scripts: ['wash.txt', 'dry.txt', 'zoom.txt'].map((f) => path.join(steps, f))},
  {name: 'second room', fresh: true, scripts: [path.join(source, 'tests/soak/from_second_room.txt')]},
  {name: 'studio', scripts: [path.join(steps, 'paint.txt')]},
];

// --hold NAME SECONDS (bench/web/profile.sh): the way to one moment from a new game (printed, for the
// native side), then its frames, each waited for, for SECONDS; "holding" says when they start.
const hold = args.indexOf('--hold');
if (hold >= 0) {
  const at = moments.findIndex((m) => m.name === args[hold + 1]);
  if (at < 0) throw new Error(`no moment "${args[hold + 1]}" (${moments.map((m) => m.name).join(', ')})`);
  let first = at;
  while (first > 0 && !moments[first].fresh) --first;
  const way = moments.slice(first, at + 1).flatMap((m) => m.scripts);
  console.log(`way: ${way.join(' ')}`);
  const game = await openGame(browser, server.url);
  for (const s of way) await game.playScriptInPage(s);
  console.log('holding');
  const [count, elapsed] = await game.page.evaluate((seconds) => {
    const gl = document.getElementById('canvas').getContext('webgl');
    const pixel = new Uint8Array(4);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);  // what the way left, drained
    const start = performance.now();
    let n = 0;
    for (; performance.now() - start < seconds * 1000; ++n) {
      Module._korvalinStep(1);
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    }
    return [n, performance.now() - start];
  }, Number(args[hold + 2] || 10));
  console.log(`held: ${count} frames in ${(elapsed / 1000).toFixed(2)} s`);
  await browser.close();
  server.close();
  process.exit(0);
}

const renderer = await (async () => {
  const page = await browser.newPage();
  const name = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return gl ? gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) : 'no WebGL';
  });
  await page.close();
  return name;
})();
console.log(`WebGL drawn by: ${renderer}`);
let game = await openGame(browser, server.url);
console.log(await game.page.evaluate(() => {
  const c = document.getElementById('canvas');
  const a = c.getContext('webgl').getContextAttributes();
  return `canvas ${c.width} x ${c.height} at ${devicePixelRatio} device pixels a CSS pixel; ` +
         Object.entries(a).filter(([, v]) => typeof v === 'boolean').map(([k, v]) => `${k} ${v}`).join(', ');
}));
console.log(`frame times over ${frames} frames (median, 99th percentile; the page's own share):`);
for (const {name, fresh, scripts} of moments) {
  if (fresh) {
    // The wait alone, before the first game goes.
    const [waitMedian, waitP99] = await frameTimes(game, true);
    console.log(`  (the wait alone, a one-pixel read-back from the GPU process with no frame: ${ms(waitMedian)}, ${ms(waitP99)})`);
    await game.page.close();
    game = await openGame(browser, server.url);
  }
  for (const s of scripts) await game.playScriptInPage(s);
  await measure(game, name);
}
await browser.close();
server.close();
