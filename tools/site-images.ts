// Draws the public site's generated images into public/: the social-card
// image (/og-image.png), the blog posts' hero images, the application icons
// (/icon-192.png, /icon-512.png, /apple-icon.png) and /favicon.ico. Each is
// an HTML card rendered by Debian's Chromium, so the images use the site's
// own colours and typeface and nothing is fetched. The outputs are
// committed; run this again after changing a post's title or hero image:
//
//   node --import tsx tools/site-images.ts
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { chromium, type Page } from "playwright-core";
import { blogPosts } from "../content/blog/index.ts";

const root = path.resolve(import.meta.dirname, "..");
const publicDir = path.join(root, "public");
const logo = `data:image/png;base64,${readFileSync(path.join(publicDir, "tovik.png")).toString("base64")}`;

function escapeHtml(text: string): string {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
}

const BASE_STYLE = `
  * { margin: 0; box-sizing: border-box; }
  body { font-family: Inter, "DejaVu Sans", sans-serif; }
  .card { width: 1200px; height: 630px; padding: 72px; display: flex; flex-direction: column; justify-content: space-between;
          color: #f5f5f7; background: radial-gradient(circle at 85% 15%, #34a85366, transparent 45%),
          radial-gradient(circle at 10% 90%, #10b98133, transparent 40%), #0a0b0d; }
  .brand { display: flex; align-items: center; gap: 18px; font-size: 34px; font-weight: 700; }
  .brand img { width: 64px; height: 64px; border-radius: 16px; background: #131418; padding: 6px; }
  h1 { font-size: 60px; line-height: 1.12; letter-spacing: -0.02em; max-width: 1000px; }
  p { font-size: 28px; color: #a1a1a6; }
  .kicker { font-size: 22px; text-transform: uppercase; letter-spacing: 0.12em; color: #34a853; font-weight: 600; }`;

function card(kicker: string, title: string, line: string): string {
  return `<style>${BASE_STYLE}</style><div class="card">
    <div class="brand"><img src="${logo}" alt="">Tovik</div>
    <div><div class="kicker">${escapeHtml(kicker)}</div><h1>${escapeHtml(title)}</h1></div>
    <p>${escapeHtml(line)}</p></div>`;
}

function icon(size: number): string {
  const inner = Math.round(size * 0.62);
  return `<style>* { margin: 0; } body { width: ${size}px; height: ${size}px; display: flex; align-items: center; justify-content: center;
    background: linear-gradient(135deg, #131418, #0a0b0d); } img { width: ${inner}px; height: ${inner}px; }</style><img src="${logo}" alt="">`;
}

async function render(page: Page, html: string, width: number, height: number, file: string, type: "png" | "jpeg"): Promise<Buffer> {
  await page.setViewportSize({ width, height });
  await page.setContent(html);
  const image = await page.screenshot({ type, quality: type === "jpeg" ? 85 : undefined, clip: { x: 0, y: 0, width, height } });
  if (file) {
    mkdirSync(path.dirname(file), { recursive: true });
    writeFileSync(file, image);
  }
  return image;
}

/** An ICO file holding one PNG image, which every current browser reads. */
function icoFromPng(png: Buffer, size: number): Buffer {
  const header = Buffer.alloc(6 + 16);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(1, 2);
  header.writeUInt16LE(1, 4);
  header.writeUInt8(size >= 256 ? 0 : size, 6);
  header.writeUInt8(size >= 256 ? 0 : size, 7);
  header.writeUInt8(0, 8);
  header.writeUInt8(0, 9);
  header.writeUInt16LE(1, 10);
  header.writeUInt16LE(32, 12);
  header.writeUInt32LE(png.length, 14);
  header.writeUInt32LE(header.length, 18);
  return Buffer.concat([header, png]);
}

const browser = await chromium.launch({ executablePath: process.env.TOVIK_CHROMIUM ?? "/usr/bin/chromium", args: ["--headless", "--no-sandbox"] });
try {
  const page = await browser.newPage();
  await render(page, card("Novel & comic planning", "The creative studio for storytellers", "Plan, write and build your worlds in one workspace."), 1200, 630, path.join(publicDir, "og-image.png"), "png");
  for (const post of blogPosts) {
    await render(page, card(`Tovik Blog · ${post.category}`, post.title.en, post.tags.slice(0, 3).join(" · ")), 1200, 630, path.join(publicDir, post.heroImage), "jpeg");
  }
  await render(page, icon(192), 192, 192, path.join(publicDir, "icon-192.png"), "png");
  await render(page, icon(512), 512, 512, path.join(publicDir, "icon-512.png"), "png");
  await render(page, icon(180), 180, 180, path.join(publicDir, "apple-icon.png"), "png");
  const favicon = await render(page, icon(64), 64, 64, "", "png");
  writeFileSync(path.join(publicDir, "favicon.ico"), icoFromPng(favicon, 64));
} finally {
  await browser.close();
}
