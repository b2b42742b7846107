import { IdeasPage } from "@/web/planning";

export default function Page() {
  return <IdeasPage />;
}
