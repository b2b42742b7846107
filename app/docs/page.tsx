import { docsIndexMetadata, DocsIndexPage } from "@/web/site";

export const metadata = docsIndexMetadata("en");

export default function Page() {
  return <DocsIndexPage />;
}
