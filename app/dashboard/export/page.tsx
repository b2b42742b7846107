import { ExportPage } from "@/web/export";

export default function ExportRoute() {
  return <ExportPage />;
}
