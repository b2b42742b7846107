import type { ReactNode } from "react";
import { DocsLayout } from "@/web/site";

export default function Layout({ children }: { children: ReactNode }) {
  return <DocsLayout>{children}</DocsLayout>;
}
