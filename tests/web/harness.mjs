// Drives the game's page in Debian's Chromium (headless, WebGL through SwiftShader) with real touch
// events through the DevTools protocol, serving the page from 127.0.0.1. The page runs with
// ?stepped=1 unless told otherwise: frames run when the test steps them, 1/60 s each, as in the
// headless runner, so scripts of the runner's language (tap, drag, wait, down, move, up, include)
// play the same on both. Without it the browser's own frame loop runs and waits follow its frames.
import {execFileSync} from 'node:child_process';
import {readFileSync, existsSync, statSync} from 'node:fs';
import http from 'node:http';
import path from 'node:path';

export const DESIGN = {width: 768, height: 1024};

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
};

// A static server of `dir` on 127.0.0.1 (a free port); `hide` names files answered with 404, `patch`
// maps a file name to a function that changes its text on the way out.
export async function serve(dir, {hide = [], patch = {}} = {}) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, name);
    if (!file.startsWith(path.resolve(dir) + path.sep) || hide.includes(name) || !existsSync(file) ||
        !statSync(file).isFile()) {
      res.writeHead(404);
      return res.end();
    }
    const body = patch[name] ? Buffer.from(patch[name](readFileSync(file, 'utf8'))) : readFileSync(file);
    res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                        'Content-Length': body.length, 'Cache-Control': 'no-store'});
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {server, url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()};
}

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], {encoding: 'utf8'}).trim();
}

// How the page's WebGL is drawn: SwiftShader for the tests (the same pixels on every machine), or
// ANGLE on Mesa's GL ES, that is llvmpipe, the rasteriser the native runner draws with, so that the
// benchmark sets the page against the native game like against like.
const rasterisers = {
  swiftshader: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  llvmpipe: ['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist'],
};

export async function launch(extraArgs = [], rasteriser = 'swiftshader') {
  if (!rasterisers[rasteriser]) throw new Error(`unknown rasteriser "${rasteriser}" (swiftshader or llvmpipe)`);
  const args = [...rasterisers[rasteriser], '--window-size=768,1024', '--autoplay-policy=user-gesture-required',
                ...extraArgs];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // Loaded here, so that a test without the npm client installed can still say it is skipped.
  const {default: puppeteer} = await import('puppeteer-core');
  return puppeteer.launch({executablePath: chromiumPath(), headless: true, args,
                           defaultViewport: {width: 768, height: 1024, deviceScaleFactor: 1, hasTouch: true}});
}

// The game in a new tab; resolves once its first frame is drawn. `console` collects every console
// message as {type, text}.
export async function openGame(browser, baseUrl, {query = 'seed=1&stepped=1', page: reuse} = {}) {
  const page = reuse || await browser.newPage();
  const game = new Game(page, /(^|&)stepped=1/.test(query));
  if (!reuse) {
    page.on('console', (m) => game.console.push({type: m.type(), text: m.text()}));
    page.on('pageerror', (e) => game.console.push({type: 'error', text: String(e)}));
  }
  game.cdp = await page.createCDPSession();
  await page.goto(`${baseUrl}index.html?${query}`);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun && Module._korvalinFrames() > 0,
                             {timeout: 60000});
  return game;
}

export class Game {
  constructor(page, stepped) {
    this.page = page;
    this.stepped = stepped;
    this.console = [];
    this.fingers = new Map();  // id -> CSS point
  }

  frames() {
    return this.page.evaluate(() => Module._korvalinFrames());
  }

  // `n` more frames: stepped, or waited for.
  async waitForFrames(n) {
    if (this.stepped) return this.page.evaluate((n) => Module._korvalinStep(n), n);
    const target = (await this.frames()) + n;
    await this.page.waitForFunction((t) => Module._korvalinFrames() >= t, {timeout: 120000, polling: 'raf'}, target);
  }

  wait(seconds) {
    return this.waitForFrames(Math.max(1, Math.round(seconds * 60)));
  }

  async dump() {
    return JSON.parse(await this.page.evaluate(() => UTF8ToString(Module._korvalinDump())));
  }

  // Design point (origin bottom left) to the canvas's CSS pixels in the page.
  async toPage(x, y) {
    if (!this.rect) {
      this.rect = await this.page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {left: r.left, top: r.top, width: r.width, height: r.height};
      });
    }
    const r = this.rect;
    const landscape = r.width > r.height;
    const w = landscape ? DESIGN.height : DESIGN.width, h = landscape ? DESIGN.width : DESIGN.height;
    return {x: r.left + (x / w) * r.width, y: r.top + (1 - y / h) * r.height};
  }

  async touch(type) {
    const touchPoints = [...this.fingers].map(([id, p]) => ({x: p.x, y: p.y, id, radiusX: 1, radiusY: 1, force: 1}));
    await this.cdp.send('Input.dispatchTouchEvent', {type, touchPoints});
  }

  async down(id, x, y) {
    this.fingers.set(id, await this.toPage(x, y));
    await this.touch('touchStart');
  }

  // One event moving one or several fingers: [[id, x, y], ...].
  async move(fingers) {
    for (const [id, x, y] of fingers) this.fingers.set(id, await this.toPage(x, y));
    await this.touch('touchMove');
  }

  async up(id) {
    this.fingers.delete(id);
    await this.touch('touchEnd');
  }

  async tap(x, y) {
    await this.down(0, x, y);
    await this.waitForFrames(1);
    await this.up(0);
  }

  async drag(x0, y0, x1, y1, seconds) {
    const frames = Math.max(1, Math.round(seconds * 60));
    await this.down(0, x0, y0);
    for (let i = 1; i <= frames; ++i) {
      await this.waitForFrames(1);
      await this.move([[0, x0 + (x1 - x0) * i / frames, y0 + (y1 - y0) * i / frames]]);
    }
    await this.waitForFrames(1);
    await this.up(0);
  }

  // The runner's script language, as far as touches and time go; dump and shot lines call `onDump`
  // and `onShot` with their file names. Every touch goes through the browser's input (DevTools).
  async runScript(file, {onDump, onShot} = {}) {
    for (const op of parseScript(file)) {
      if (op.word === 'wait') await this.wait(op.n[0]);
      else if (op.word === 'tap') await this.tap(...op.n);
      else if (op.word === 'drag') await this.drag(...op.n);
      else if (op.word === 'down') await this.down(...op.n);
      else if (op.word === 'up') await this.up(op.n[0]);
      else if (op.word === 'move') await this.move(fingersOf(op.n));
      else if (op.word === 'dump') { if (onDump) await onDump(op.name); }
      else if (op.word === 'shot') { if (onShot) await onShot(op.name); }
    }
  }

  // The same script played inside the page in one go, its touches made there as DOM touch events:
  // the way to a screen far into the game in seconds (the browser's own input takes some 40 ms an
  // event, and the way to the studio has 30000). Dumps and shots are passed over. Needs ?stepped=1.
  async playScriptInPage(file) {
    const ops = [];
    const fingers = new Map();
    const touch = (type) => ops.push({type, fingers: [...fingers].map(([id, p]) => [id, p.x, p.y])});
    const set = async (id, x, y) => fingers.set(id, await this.toPage(x, y));
    const step = (n) => ops.push({step: n});
    for (const op of parseScript(file)) {
      const n = op.n;
      if (op.word === 'wait') step(Math.max(1, Math.round(n[0] * 60)));
      else if (op.word === 'tap') { await set(0, n[0], n[1]); touch('touchstart'); step(1); fingers.delete(0); touch('touchend'); }
      else if (op.word === 'down') { await set(n[0], n[1], n[2]); touch('touchstart'); }
      else if (op.word === 'up') { fingers.delete(n[0]); touch('touchend'); }
      else if (op.word === 'move') { for (const [id, x, y] of fingersOf(n)) await set(id, x, y); touch('touchmove'); }
      else if (op.word === 'drag') {
        const frames = Math.max(1, Math.round(n[4] * 60));
        await set(0, n[0], n[1]);
        touch('touchstart');
        for (let i = 1; i <= frames; ++i) {
          step(1);
          await set(0, n[0] + (n[2] - n[0]) * i / frames, n[1] + (n[3] - n[1]) * i / frames);
          touch('touchmove');
        }
        step(1);
        fingers.delete(0);
        touch('touchend');
      }
    }
    for (let i = 0; i < ops.length; i += 5000) {
      await this.page.evaluate((ops) => {
        const canvas = document.getElementById('canvas');
        let active = new Map();
        for (const op of ops) {
          if (op.step) { Module._korvalinStep(op.step); continue; }
          const now = new Map(op.fingers.map(([id, x, y]) => [id, new Touch({identifier: id, target: canvas, clientX: x, clientY: y})]));
          // touchend names the lifted finger as changed; the others stay in `touches`.
          const lifted = op.type === 'touchend' ? [...active.keys()].filter((id) => !now.has(id)) : [];
          const changed = op.type === 'touchend' ? lifted.map((id) => active.get(id))
                        : op.type === 'touchstart' ? [...now.keys()].filter((id) => !active.has(id)).map((id) => now.get(id))
                        : [...now.values()];
          if (op.type === 'touchend') lifted.forEach((id) => active.delete(id)); else active = now;
          const list = [...active.values()];
          canvas.dispatchEvent(new TouchEvent(op.type, {touches: list, targetTouches: list, changedTouches: changed,
                                                        bubbles: true, cancelable: true}));
        }
      }, ops.slice(i, i + 5000));
    }
  }

  // The game's frame drawn afresh and read back, as the native runner's `shot` takes it (a PNG).
  async screenshot() {
    const bytes = await this.page.evaluate(() => {
      if (!Module.ccall('korvalinScreenshot', 'number', ['string'], ['/tmp/shot.png'])) return null;
      return Array.from(FS.readFile('/tmp/shot.png'));
    });
    if (!bytes) throw new Error('the page could not take a screenshot');
    return Buffer.from(bytes);
  }

  // The canvas as the browser shows it, a PNG.
  async pageScreenshot() {
    const r = await this.page.evaluate(() => {
      const b = document.getElementById('canvas').getBoundingClientRect();
      return {x: b.left, y: b.top, width: b.width, height: b.height};
    });
    return this.page.screenshot({clip: r, type: 'png'});
  }
}

// A script file (its includes read in place) as a list of {word, n, name}.
export function parseScript(file) {
  const ops = [];
  for (const raw of readFileSync(file, 'utf8').split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [word, ...rest] = line.split(/\s+/);
    if (word === 'include') ops.push(...parseScript(path.join(path.dirname(file), rest[0])));
    else if (['wait', 'tap', 'drag', 'down', 'up', 'move', 'dump', 'shot'].includes(word))
      ops.push({word, n: rest.map(Number), name: rest[0]});
    else throw new Error(`${file}: the web harness does not know "${word}"`);
  }
  return ops;
}

// "move"'s arguments: id x y, id x y, ...
function fingersOf(n) {
  const fingers = [];
  for (let i = 0; i + 2 < n.length; i += 3) fingers.push([n[i], n[i + 1], n[i + 2]]);
  return fingers;
}

// The share of pixels whose largest channel difference is over `threshold` (0..255), measured in a
// blank tab of the same browser (which decodes both PNGs); throws if the sizes differ.
export async function pixelDifference(browser, pngA, pngB, threshold = 48) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (a, b, threshold) => {
      const load = async (b64) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + b64;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.naturalWidth;
        c.height = img.naturalHeight;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return g.getImageData(0, 0, c.width, c.height);
      };
      const [x, y] = [await load(a), await load(b)];
      if (x.width !== y.width || x.height !== y.height)
        throw new Error(`sizes differ: ${x.width}x${x.height} and ${y.width}x${y.height}`);
      let differing = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        const d = Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]),
                           Math.abs(x.data[i + 2] - y.data[i + 2]));
        if (d > threshold) ++differing;
      }
      return differing / (x.width * x.height);
    }, Buffer.from(pngA).toString('base64'), Buffer.from(pngB).toString('base64'), threshold);
  } finally {
    await page.close();
  }
}
