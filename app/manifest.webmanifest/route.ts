import { webManifest } from "@/web/site";

export const dynamic = "force-static";

export function GET() {
  return new Response(JSON.stringify(webManifest(), null, 2), { headers: { "Content-Type": "application/manifest+json" } });
}
