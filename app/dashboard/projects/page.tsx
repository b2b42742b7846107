import { ProjectsPage } from "@/web/workspace";

export default function Page() {
  return <ProjectsPage />;
}
