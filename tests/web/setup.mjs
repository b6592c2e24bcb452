// What every web test needs: the built page (KORVALIN_PAGE, default build/web/page), a browser on it
// and a server of it. Without the page or a Chromium the test is skipped (exit status 77).
import {existsSync} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromiumPath, launch, serve} from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const SOURCE_DIR = path.resolve(here, '../..');
export const PAGE_DIR = process.env.KORVALIN_PAGE || path.join(SOURCE_DIR, 'build/web/page');
export const DATA_DIR = path.join(here, 'data');

export function skipUnlessReady() {
  let why = null;
  if (!existsSync(path.join(here, 'node_modules/puppeteer-core'))) {
    why = 'no npm client (cd tests/web && npm ci)';
  } else if (!existsSync(path.join(PAGE_DIR, 'index.html'))) {
    why = `no page in ${PAGE_DIR} (build it: cmake --preset web && cmake --build --preset web)`;
  } else {
    try {
      chromiumPath();
    } catch {
      why = 'no chromium on PATH';
    }
  }
  if (why) {
    console.log(`SKIP: ${why}`);
    process.exit(77);
  }
}

export async function start(options, browserArgs) {
  const server = await serve(PAGE_DIR, options);
  const browser = await launch(browserArgs);
  return {server, browser, url: server.url,
          close: async () => { await browser.close(); server.close(); }};
}

export function errors(game) {
  return game.console.filter((m) => m.type === 'error').map((m) => m.text);
}

// The nodes under `root` (depth first, itself included) that `match`.
export function findNodes(root, match) {
  const found = [];
  const walk = (n) => {
    if (match(n)) found.push(n);
    n.children.forEach(walk);
  };
  walk(root);
  return found;
}

// The scene's nodes (depth first) whose picture name ends with `name`.
export function nodes(dump, name) {
  return findNodes(dump.scene, (n) => n.picture && n.picture.endsWith(name));
}
